#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

class QLabel;

// "背景设置": the background pictures of the main window (BAS_BGPIC, the
// firm's own ones; those that come with the account set are not listed),
// each with its name and whether it is the one in use. The pop-up menu
// offers "新增", "编辑" and "保存" only; "选择图片…" loads the current row's
// picture from a file (any picture Qt reads, kept as JPEG). "保存" stores the
// rows and shows the picture in use behind the child windows; one picture is
// in use at a time. "用系统自带背景" puts the account set's own pictures in use.
class Tfrm_bkPicture : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_bkPicture(QWidget *owner = nullptr, int id = 0);

    QLabel *imgPicture;            // the current row's picture
    QPushButton *btnLoadPicture;   // "选择图片…"
    QPushButton *btnSystemPicture; // "用系统自带背景"

    void act_addExecute() override;
    void act_EditExecute() override;
    void act_SaveExecute();
    void LoadPictureFile();
    void UseSystemPicture();

private:
    void showPicture();
};
