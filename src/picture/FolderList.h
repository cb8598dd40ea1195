// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemWatcher;

namespace orrelin {

// The patterns of the pictures that stepping through a folder visits, separated by ";": every
// kind of picture loading reads.
[[nodiscard]] QString PictureMask();

// The same patterns separated by spaces, as a file dialog's filter takes them.
[[nodiscard]] QString PictureDialogPatterns();

// Compares names as file managers order them: without regard to case, and runs of digits by
// their value, so that img2 comes before img10. Negative, zero or positive.
[[nodiscard]] int NaturalCompare(const QString &a, const QString &b);

// The names of a folder's entries that the folder list holds: those that match any pattern of
// mask (separated by ";", without regard to case) and are not hidden (a leading "."), in natural
// order (NaturalCompare); names equal but for case keep a fixed order.
[[nodiscard]] QStringList FolderListNames(const QStringList &entries, const QString &mask);

// The index of name in names: the exact name first, else the first equal but for case; -1 when
// absent. Preferring the exact name keeps stepping moving in a folder holding "a.png" and "A.png".
[[nodiscard]] int IndexOfName(const QStringList &names, const QString &name);

// The entry a step in direction (+1 next, -1 previous) leads to from index in a list of count
// entries, wrapping round at both ends; from -1 next gives the first and previous the last.
// -1 for an empty list.
[[nodiscard]] int SteppedIndex(int index, int count, int direction);

// The index a step in direction leads to from name, which names (in FolderListNames' order)
// no longer holds: the entry that followed or preceded the place it had. -1 for an empty list.
[[nodiscard]] int SteppedIndexFromGone(const QStringList &names, const QString &name, int direction);

// The ordinary files of one folder that match a mask, read when another folder is asked for
// or when the folder's entries change on disk (a watcher that reports through the event loop),
// with one current entry or none.
class FolderList {
public:
    // Without a mask, every kind of picture loading reads: asked of the image readers only when
    // the folder is first read, which is after the first picture is on the screen.
    explicit FolderList(QString folder, QString mask = {});
    ~FolderList();
    FolderList(const FolderList &) = delete;
    FolderList &operator=(const FolderList &) = delete;

    // Moves the list to folder, reading it when it is another folder than the one read last
    // (a different name but for case is the same folder only if it is the same on disk) or
    // when pictures were added, removed or renamed in it since.
    // False, with nothing changed, when the folder cannot be read.
    [[nodiscard]] bool SetDirectory(const QString &folder);

    // Has the next SetDirectory read the folder again, as after a change the program made
    // itself: the watcher's word on it comes only through the event loop.
    void Forget() { Stale = true; }

    [[nodiscard]] const QString &Directory() const { return Folder; }
    [[nodiscard]] const QStringList &Items() const { return Names; }

    // The current entry, or -1 for none.
    int ItemIndex = -1;
    // The current entry's full path, or empty when none is current.
    [[nodiscard]] QString FileName() const;
    // The full path of entry index, or empty when there is no such entry.
    [[nodiscard]] QString PathOf(int index) const;

private:
    QString Folder;
    QString Mask;
    QStringList Names;
    bool Read = false;
    bool Stale = false; // the folder changed on disk after it was read
    std::unique_ptr<QFileSystemWatcher> Watcher;
};

} // namespace orrelin
