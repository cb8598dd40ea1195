// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;

namespace orrelin {

// Lets one widget accept files dropped on it from the file manager: the full paths of the
// dropped local files land in Files, in the order the drag gave them, and OnDrop is raised once.
// Drags that carry no local file are refused.
class TFileDrop : public QObject {
    Q_OBJECT

public:
    explicit TFileDrop(QObject *owner);
    ~TFileDrop() override;

    // The names of the last drop. Others may change the contents; the next drop clears them.
    [[nodiscard]] QStringList &Files() { return FileList; }
    [[nodiscard]] const QStringList &Files() const { return FileList; }
    // The number of files of the last drop, whatever others did to Files since.
    [[nodiscard]] int FileCount() const { return DroppedCount; }

    // Only with a drop control set: whether it accepts drops. Without one it stays false.
    [[nodiscard]] bool EnableDrop() const { return Enabled; }
    void SetEnableDrop(bool enable);

    // Setting a control hooks it and turns acceptance on; the control it had before is released
    // and no longer accepts drops. nullptr releases the control.
    [[nodiscard]] QWidget *DropControl() const { return Control; }
    void SetDropControl(QWidget *control);

    // Raised after each drop, with this component as sender.
    std::function<void(QObject *sender)> OnDrop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Unhook();

    QStringList FileList;
    int DroppedCount = 0;
    bool Enabled = false;
    // Guarded: the control may be destroyed before this component.
    QPointer<QWidget> Control;
    bool Hooked = false;
};

// The local files a drag carries, as full paths in its order; empty when it carries none.
[[nodiscard]] QStringList DroppedFiles(const QMimeData *data);

} // namespace orrelin
