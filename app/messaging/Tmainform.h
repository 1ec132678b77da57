#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>

#include <memory>
#include <optional>

#include "app/messaging/PinyinInitials.h"
#include "app/messaging/YbqhImage.h"
#include "app/messaging/YbqhImport.h"

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QSplitter;
class QTreeWidgetItem;
class YbqhEntryList;
class YbqhTree;

// The postcode and area-code tool "邮编区号查询2.5", a modal window over its
// own data file "INIFile\ybqh.dat": directories on the left, their places
// with area code and postcode on the right, searches by name, initials,
// postcode or area code. The file is read whole when the window is made,
// edited in memory and written back by "保存"; closing asks when it changed.
// A file that cannot be read is told when the window is made, and exec()
// then returns at once.
class Tmainform : public QDialog
{
    Q_OBJECT
public:
    Tmainform(QWidget *owner, int id);
    ~Tmainform() override;
    Q_DISABLE_COPY(Tmainform)

    [[nodiscard]] bool isLoaded() const { return m_image.has_value(); }
    int exec() override;

    // Reads the data file; false after telling the file error.
    bool LoadData();

    // Writes the texts into the entry of a list row (cut to their fields),
    // asks the initials of the name's unknown characters and marks the data
    // changed.
    void UpdateEntry(QTreeWidgetItem *row, const QString &name, const QString &postcode, const QString &areaCode);
    // Asks the operator the initial of every character of the name that the
    // initials do not know, and adds each one answered with a letter.
    void AskInitials(const QString &name);

    // Directories.
    void EditDirectory();
    void AddDirectory();
    void InsertDirectory();
    void AddChildDirectory();
    void DeleteDirectory();
    // Entries: the commands work on the selected rows.
    void EditEntry();
    void AddEntry();
    void DeleteEntries();
    void SelectAllEntries();
    // The selected rows' entries move to the directory of target.
    void MoveEntries(QTreeWidgetItem *target);
    void Search();
    // The data file: false when writing failed (the data stays changed).
    bool Save();
    void CompressData();
    void RecoverData();
    // Tools.
    void ImportData();
    void ExportData();
    void Print();
    void PrinterSetup();
    void PrintFontSetup();
    void DesktopShortcut();
    void Help();

    [[nodiscard]] YbqhTree *tree() const { return m_tree; }
    [[nodiscard]] YbqhEntryList *list() const { return m_list; }
    [[nodiscard]] QLineEdit *keyBox() const { return m_key; }
    // The menu command or tool-bar button with the caption.
    [[nodiscard]] QAction *action(const QString &caption) const { return m_actions.value(caption); }
    [[nodiscard]] QAbstractButton *button(const QString &caption) const { return m_buttons.value(caption); }
    // The status bar's count, "共" + count + "个".
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QPrinter *printer() const { return m_printer.get(); }
    [[nodiscard]] bool isModified() const { return m_modified; }
    [[nodiscard]] const PinyinInitials &initials() const { return m_initials; }
    [[nodiscard]] const YbqhImage &image() const { return *m_image; }

    // Writes a launcher of the program into the folder; false when it failed.
    static bool WriteDesktopShortcut(const QString &folder, QString *error);

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class ListSource { None, Directory, Search };

    void buildMenus();
    void buildToolBar(QWidget *bar);
    void bindToggle(const QString &caption, QAbstractButton *button);
    void showDirectory(QTreeWidgetItem *node);
    void fillSearch();
    // Shows the rows of the last directory or search again, after the
    // offsets of the records moved.
    void refillList();
    void listChanged();
    void addNewDirectory(QTreeWidgetItem *parent, int index, bool expandParent);
    void setModified() { m_modified = true; }
    [[nodiscard]] QString dataPath() const;
    [[nodiscard]] bool matches(const YbqhEntry &entry, const QString &key) const;
    [[nodiscard]] QList<YbqhImport::Line> allRows() const;

    std::optional<YbqhImage> m_image;
    PinyinInitials m_initials;
    int m_lastId = 0;
    bool m_modified = false;
    ListSource m_listSource = ListSource::None;
    int m_listDirectory = 0;
    QString m_listKey;

    YbqhTree *m_tree;
    YbqhEntryList *m_list;
    QSplitter *m_splitter;
    QLineEdit *m_key;
    QLabel *m_count;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QAbstractButton *> m_buttons;
    std::unique_ptr<QPrinter> m_printer;
    QFont m_printFont;
};
