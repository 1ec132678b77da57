#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that acts as a button: while the mouse is over it the picture
// lifts 2 pixels up and to the left. Clicking it emits clicked().
class TASActiveButton : public QWidget
{
    Q_OBJECT
public:
    explicit TASActiveButton(QWidget *parent = nullptr);

    [[nodiscard]] QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    // Reads a picture file (GIF, JPEG, PNG, ...); false when it cannot be
    // read, the picture then stays as it was. Reports OnProgress at the start
    // and the end of the read.
    bool LoadPicture(const QString &fileName);

    // Centre the picture in the control.
    [[nodiscard]] bool Center() const { return m_center; }
    void setCenter(bool on);
    // Stretch the picture to the control.
    [[nodiscard]] bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    // Keep the picture's proportions when it is scaled: scaled down when
    // larger than the control, and when stretched.
    [[nodiscard]] bool Proportional() const { return m_proportional; }
    void setProportional(bool on);
    // Transparent parts of the picture show what lies behind the control;
    // otherwise they show the control's background colour.
    [[nodiscard]] bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    // Repaint as OnProgress reports.
    [[nodiscard]] bool IncrementalDisplay() const { return m_incrementalDisplay; }
    void setIncrementalDisplay(bool on) { m_incrementalDisplay = on; }
    // Size the control to the picture.
    [[nodiscard]] bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Where the picture is drawn, lifted while the mouse is over the control.
    [[nodiscard]] QRect DestRect() const;
    [[nodiscard]] bool isActive() const { return m_active; }

Q_SIGNALS:
    // The mouse entered (true) or left (false) the control.
    void OnActiveChange(bool active);
    // Loading a picture: 0 at the start, 100 at the end.
    void OnProgress(int percent);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setActive(bool active);
    void adjustSize();
    void progress(int percent);

    QPixmap m_picture;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_transparent = true;
    bool m_incrementalDisplay = false;
    bool m_autoSize = false;
    bool m_active = false;
};
