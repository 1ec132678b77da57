#pragma once

#include <QString>
#include <QTemporaryDir>

#include "DialogsFixture.h"

namespace testsupport {

// A fresh program folder for each test: the files laid beside the program
// (dist/), the template backup "sample/sample.fbk" and the files of "Data/"
// when the build has made them, in a temporary folder that the program folder
// points at for the test's lifetime. The registry is a file of its own in
// another temporary folder, and dialogs are scripted (DialogsFixture).
class ProgramFolderFixture : public DialogsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QString programFolder() const { return m_folder.path(); }
    // A path below the program folder ("INIFile/Connect.Ini").
    [[nodiscard]] QString programFile(const QString &relativePath) const;

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_userFolder; // what lives outside the program folder: the registry
    QString m_previousPath;
};

} // namespace testsupport
