#pragma once

#include <QListWidget>
#include <QString>

#include <functional>

class QMenu;

namespace mail {
class TMailMessage;
class TMimeMessage;
}

// The attachments of a shown message (the preview's and the message
// window's): one icon per part with its type's icon, sorted by name, and
// the commands open, save as, save and open, save all.
//
// An attachment is never run. Opening saves a copy into the cache (without
// any execute permission) and hands it to the desktop's opener only when it
// is no program, script or desktop entry; for those a warning comes every
// time and the copy stays where "另存为" can save it elsewhere. Every save
// writes the part under its base name.
class AttachmentListView : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int PartRole = Qt::UserRole + 1;      // the TMimeMessage pointer
    static constexpr int SavedPathRole = Qt::UserRole + 2; // the copy opened before

    explicit AttachmentListView(QWidget *parent = nullptr);

    void setCacheFolder(const QString &folder) { m_cacheFolder = folder; }

    // Hidden without attachments; otherwise shown with one row per part.
    void FillAttachmentList(mail::TMailMessage &message);
    void OpenAttachment();
    // Hands path to the desktop's opener, unless it is runnable: then the
    // warning is shown and nothing is opened.
    void RunAttachmentFile(const QString &path);
    // The path saved to, "" when nothing was saved.
    QString SaveAttachmentAs();
    void SaveAndOpenAttachment();
    void SaveAllAttachments();

    // Whether a file would run as a program when opened: by its name
    // (executables, scripts, desktop entries, installers) or its content.
    [[nodiscard]] static bool IsRunnable(const QString &path);

    // What opens a file on the desktop; true when it was handed on.
    using Opener = std::function<bool(const QString &path)>;
    // Replaces the opener (tests record the calls); returns the one before.
    static Opener setOpener(Opener opener);

    // Whether the listed message still exists: the parts belong to it, so
    // nothing is read from them once it says no.
    void setMessageCheck(std::function<bool()> alive) { m_alive = std::move(alive); }

    QMenu *PopupMenuAttach;

private:
    [[nodiscard]] mail::TMimeMessage *selectedPart() const;
    [[nodiscard]] mail::TMimeMessage *partAt(int row) const;

    QString m_cacheFolder;
    std::function<bool()> m_alive;
};
