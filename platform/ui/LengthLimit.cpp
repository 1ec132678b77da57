#include "platform/ui/LengthLimit.h"

#include <QLineEdit>
#include <QToolTip>

namespace ui {

namespace {

constexpr const char *kWatched = "lengthLimitWatched";

} // namespace

QString lengthLimitNotice(int maxLength)
{
    return QStringLiteral("输入的内容超过了允许的长度（最多%1个字符），超出的部分已截去。").arg(maxLength);
}

void tellLengthLimit(QWidget *control, int maxLength)
{
    QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), lengthLimitNotice(maxLength), control);
}

void setLengthLimit(QLineEdit *edit, int maxLength)
{
    edit->setMaxLength(maxLength);
    if (edit->property(kWatched).toBool())
        return;
    edit->setProperty(kWatched, true);
    // The line rejects what goes beyond its limit (and what its validator
    // refuses): only a full line has been cut.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        if (edit->text().size() >= edit->maxLength())
            tellLengthLimit(edit, edit->maxLength());
    });
}

} // namespace ui
