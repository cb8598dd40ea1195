// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace orrelin {

// Whether a compositing manager runs on the X screen (it owns the _NET_WM_CM_Sn selection),
// followed while managers start and stop. Without a compositing manager a translucent window's
// alpha is lost and its soft pixels show against black. Without X11 alpha is taken to show.
class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit CompositorWatch(QObject *parent = nullptr);
    ~CompositorWatch() override;
    CompositorWatch(const CompositorWatch &) = delete;
    CompositorWatch &operator=(const CompositorWatch &) = delete;

    [[nodiscard]] bool Running() const { return Composited; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void Changed(bool running);

private:
    // Asks the server who owns the selection now.
    void Check();

    unsigned int Selection = 0; // the selection's atom; 0 without X11
    int OwnerChangeEvent = -1;  // the XFixes event that tells of a new owner; -1 without XFixes
    bool Composited = true;
};

} // namespace orrelin
