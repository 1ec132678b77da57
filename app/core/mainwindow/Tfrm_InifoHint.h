#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QFrame;
class QLabel;
class QPushButton;
class QVariantAnimation;

// The SMS arrival popup: a borderless 215 x 75 notice that slides out of the
// desktop panel, names the sender's number and the contact, and leads to the
// message. Clicking either line stops the tray icon's blinking, shows the
// message (which marks it read) and closes the popup; "关闭" closes it and
// stops the blinking. It slides in over 200 ms when shown and slides back
// the way it came before it closes.
class Tfrm_InifoHint : public QDialog
{
    Q_OBJECT
public:
    // The way the popup slides in, from the panel's edge (TaskbarEdge).
    enum Slide { LeftToRight, RightToLeft, Downward, Upward };

    explicit Tfrm_InifoHint(QWidget *owner);

    // The edge of TaskbarEdge (0 left, 1 right, 2 top, 3 bottom) gives the
    // slide; the popup is placed against the panel.
    void placeAgainst(int edge, const QRect &panel);
    // Top left of a popup of that size against the panel on that edge.
    [[nodiscard]] static QPoint placement(int edge, const QRect &panel, QSize size);
    [[nodiscard]] Slide slide() const { return m_slide; }
    // Where the popup's top left is once it has slid out.
    [[nodiscard]] QPoint place() const { return m_place; }

    // The SMS_BOX id of the message, its sender's number and the contact.
    void setMessage(int smsId, const QString &phone, const QString &contact);
    [[nodiscard]] int smsId() const { return m_smsId; }

    // Stops the blinking, shows the message and closes.
    void openMessage();
    // Slides out and closes (once).
    void closeSliding();
    // Esc and "关闭": stop the blinking, slide out and close.
    void reject() override;

    QFrame *pnlBack;
    QLabel *lblPhone;
    QLabel *lblContact;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySlide(qreal shown);

    Slide m_slide = Upward;
    QPoint m_place; // top left once wholly out
    int m_smsId = 0;
    bool m_closing = false;
    QVariantAnimation *m_animation;
};
