// Draws the program's own pictures into dist/: its icon "Tarvo.png" (a hex
// nut on the brand's green, for the windows, the task bar and the tray) and
// the login dialog's picture "INIFile/login.jpg" (the start page's banner
// shows it too). Not part of the build (hence ".cc"); run it by hand after
// changing a picture:
//
//   g++ -std=c++20 -fPIC MakeProgramPictures.cc -o /tmp/make-program-pictures \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make-program-pictures <repo>/dist
//
// It needs a font with Chinese characters (fonts-wqy-microhei).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

const QString FontFamily = QStringLiteral("WenQuanYi Micro Hei");

// A hex nut of the given outer radius around the centre.
void drawNut(QPainter &p, QPointF centre, double radius)
{
    QPainterPath hex;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 6 + i * M_PI / 3;
        const QPointF corner = centre + QPointF(radius * std::cos(a), radius * std::sin(a));
        if (i == 0)
            hex.moveTo(corner);
        else
            hex.lineTo(corner);
    }
    hex.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, radius * 0.42, radius * 0.42);
    QLinearGradient steel(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    steel.setColorAt(0, QColor(250, 252, 252));
    steel.setColorAt(0.55, QColor(205, 214, 216));
    steel.setColorAt(1, QColor(150, 162, 166));
    p.setPen(QPen(QColor(40, 60, 56), radius * 0.05));
    p.setBrush(steel);
    p.drawPath(hex.subtracted(hole));
    // The chamfer ring of the nut's face.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), radius * 0.04));
    p.drawEllipse(centre, radius * 0.78, radius * 0.78);
}

QImage icon()
{
    const int size = 256;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, QColor(0, 150, 76));
    fill.setColorAt(1, QColor(0, 96, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 44, 44);
    drawNut(p, QPointF(size / 2.0, size / 2.0), 86);
    return image;
}

QImage loginPicture()
{
    const int w = 400;
    const int h = 120;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, w, h);
    fill.setColorAt(0, QColor(0, 96, 48));
    fill.setColorAt(1, QColor(0, 140, 70));
    p.fillRect(image.rect(), fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 24));
    p.drawEllipse(QPointF(w - 40, 10), 90, 90);
    drawNut(p, QPointF(62, h / 2.0), 38);
    QFont font(FontFamily);
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(120, 18, w - 130, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane软件"));
    font.setPixelSize(15);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(122, 66, w - 132, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("五金行业进销存管理系统"));
    return image;
}

bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <dist folder>\n", argv[0]);
        return 2;
    }
    const QDir dist(QString::fromLocal8Bit(argv[1]));
    bool ok = save(icon(), dist.filePath(QStringLiteral("Tarvo.png")), "PNG");
    ok = save(loginPicture(), dist.filePath(QStringLiteral("INIFile/login.jpg")), "JPEG", 92) && ok;
    return ok ? 0 : 1;
}
