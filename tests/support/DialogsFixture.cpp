/*
 * Installs the scripted dialogs per test, checks every queued answer was used, then restores the
 * previous service.
 */
#include "DialogsFixture.h"

namespace testsupport {

void DialogsFixture::SetUp()
{
    m_previous = ui::setDialogService(&dialogs);
}

void DialogsFixture::TearDown()
{
    dialogs.verifyAllConsumed();
    ui::setDialogService(m_previous);
}

} // namespace testsupport
