#pragma once

#include <QDialog>

#include "app/messaging/YbqhImage.h"

class QLineEdit;

// The postcode tool's entry dialog: 名称, 邮编 and 区号 of one place. It edits
// a copy; the tool takes entry() when it is accepted. "修改信息" edits a listed
// entry, "增加新信息" a new one.
class TFrmEditInf : public QDialog
{
    Q_OBJECT
public:
    TFrmEditInf(const QString &caption, const YbqhEntry &entry, QWidget *parent = nullptr);
    Q_DISABLE_COPY(TFrmEditInf)

    [[nodiscard]] YbqhEntry entry() const;

private:
    YbqhEntry m_entry;
    QLineEdit *m_name;
    QLineEdit *m_postcode;
    QLineEdit *m_areaCode;
};
