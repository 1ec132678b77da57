#pragma once

#include <QWidget>

// A tab-kind button drawn as a raised box; clicking it does nothing yet and
// no ruler places one.
class TNewTabkind : public QWidget
{
    Q_OBJECT

public:
    explicit TNewTabkind(QWidget *parent = nullptr);

    virtual void Click() {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
