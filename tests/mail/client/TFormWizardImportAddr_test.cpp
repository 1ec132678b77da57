/*
 * Tests ShowImportWizard with an Imports pair of callbacks: the first returns the folder to import
 * from and the second runs the import, and Counts records how often each ran. With an empty folder
 * the dialog is never shown. Otherwise onModal drives the modal dialog by clicking a button, and
 * only Next with the first box ticked imports.
 */
#include "mail/client/TFormWizardImportAddr.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

namespace {

struct Counts
{
    int folderAsked = 0;
    int imported = 0;
};

TFormWizardImportAddr::Imports imports(Counts &counts, const QString &folder)
{
    // Counts is captured by reference, so it must outlive the Imports this returns.
    return {[&counts, folder] {
                ++counts.folderAsked;
                return folder;
            },
            [&counts] { ++counts.imported; }};
}

void press(QDialog *dialog, const char *button)
{
    dialog->findChild<QPushButton *>(button)->click();
}

} // namespace

TEST(TFormWizardImportAddr, NotShownWhenThereIsNothingToImport)
{
    Counts counts;
    testsupport::ShownWindows<QDialog> shown;
    ShowImportWizard(nullptr, imports(counts, {}));
    EXPECT_EQ(shown.count(), 0);
    // The folder is asked for once even when no dialog appears.
    EXPECT_EQ(counts.folderAsked, 1);
    EXPECT_EQ(counts.imported, 0);
}

TEST(TFormWizardImportAddr, NextImportsAndCancelDoesNot)
{
    for (const char *button : {"ButtonNext", "ButtonCancel"}) {
        Counts counts;
        bool shown = false;
        testsupport::onModal<QDialog>(
            [button](QDialog *d) {
                EXPECT_EQ(d->windowTitle(), "向导  导入地址薄");
                // The first import box starts ticked and the second unticked.
                EXPECT_TRUE(d->findChild<QCheckBox *>("CheckBoxFoxmail")->isChecked());
                EXPECT_FALSE(d->findChild<QCheckBox *>("CheckBoxOutlook")->isChecked());
                press(d, button);
            },
            5000, &shown);
        ShowImportWizard(nullptr, imports(counts, "/opt/foxmail/Address/"));
        EXPECT_TRUE(shown);
        // Next imports once, Cancel not at all.
        EXPECT_EQ(counts.imported, QByteArray(button) == "ButtonNext" ? 1 : 0) << button;
    }
}

TEST(TFormWizardImportAddr, NextWithTheBoxUntickedImportsNothing)
{
    Counts counts;
    testsupport::onModal<QDialog>([](QDialog *d) {
        // With the box unticked, Next closes the wizard without importing.
        d->findChild<QCheckBox *>("CheckBoxFoxmail")->setChecked(false);
        press(d, "ButtonNext");
    });
    ShowImportWizard(nullptr, imports(counts, "/opt/foxmail/Address/"));
    EXPECT_EQ(counts.imported, 0);
}
