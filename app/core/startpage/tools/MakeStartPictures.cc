// Draws the pictures of the start page into dist/StartPage: one tile picture
// per entry (a rounded square in the colour of its business area with one
// character of its caption), the banner and the globe of the web-site link.
// Not part of the build (hence ".cc"); run it by hand after changing a
// picture:
//
//   g++ -std=c++20 -fPIC MakeStartPictures.cc -o /tmp/make-start-pictures \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make-start-pictures <repo>/dist/StartPage
//
// It needs a font with Chinese characters (fonts-wqy-microhei).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Only the family is set here; each picture chooses its own pixel size and weight.
const QString FontFamily = QStringLiteral("WenQuanYi Micro Hei");

struct Tile
{
    // Base name of the output file, which is written as name plus ".png"; the start page loads
    // tile pictures by the same base name from its StartPage folder.
    const char *name;
    const char16_t *glyph;
    QRgb color;
};

// These colours carry no alpha byte; QColor::fromRgb ignores alpha, so the tiles come out opaque.
constexpr QRgb Sales = 0x1e6fd9;
constexpr QRgb Purchase = 0x2e9e4f;
constexpr QRgb Stock = 0xe07b1a;
constexpr QRgb Money = 0xc9a000;
constexpr QRgb Processing = 0x7b4bc4;
constexpr QRgb Basic = 0x168c8c;
constexpr QRgb Contact = 0xd0403a;
constexpr QRgb System = 0x5a6470;
constexpr QRgb Price = 0xb8407a;

// Entries may share a glyph or a colour but have different names; a repeated name would overwrite
// the earlier file.
const Tile Tiles[] = {
    {"SaleCH", u"出", Sales},        {"SaleTH", u"退", Sales},          {"SaleOrder", u"订", Sales},
    {"Customer", u"客", Basic},      {"Supplier", u"供", Basic},        {"GoodsType", u"类", Basic},
    {"Area", u"地", Basic},          {"Goods", u"货", Basic},           {"PurOrder", u"计", Purchase},
    {"PurJH", u"收", Purchase},      {"PurTH", u"退", Purchase},        {"WareReturn", u"退", Stock},
    {"WareIssue", u"领", Stock},     {"Transfer", u"调", Stock},        {"ProduceOut", u"出", Stock},
    {"ProduceIn", u"入", Stock},     {"StockTake", u"盘", Stock},       {"IOType", u"型", Stock},
    {"Depot", u"仓", Stock},         {"ProductIn", u"入", Stock},       {"ProductOut", u"出", Stock},
    {"OnDepot", u"存", Stock},       {"PayIn", u"收", Money},           {"PayCheck", u"销", Money},
    {"PayOut", u"付", Money},        {"Account", u"账", Money},         {"Bank", u"银", Money},
    {"PayMode", u"结", Money},       {"RecOut", u"送", Processing},     {"RecOutT", u"退", Processing},
    {"RecIn", u"收", Processing},    {"SenIn", u"收", Processing},      {"SenInT", u"退", Processing},
    {"SenOut", u"发", Processing},   {"ModPur", u"购", Processing},      {"ModOrder", u"模", Processing},
    {"ModInT", u"退", Processing},   {"ModIn", u"进", Processing},      {"SalePriceRef", u"销", Price},
    {"PurPriceRef", u"进", Price},   {"TraderGoods", u"关", Price},     {"PurPrice", u"采", Price},
    {"SalePrice", u"报", Price},     {"LinkRec", u"记", Contact},       {"Mail", u"邮", Contact},
    {"Sms", u"信", Contact},         {"SmsLogin", u"登", Contact},      {"LinkWay", u"式", Contact},
    {"LinkAim", u"的", Contact},     {"Rights", u"权", System},         {"SysLog", u"志", System},
    {"Password", u"密", System},     {"Operator", u"员", System},       {"Employee", u"工", System},
    {"Options", u"选", System},
};

bool save(const QImage &image, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    // A failed write is reported and returns false, and main goes on with the remaining pictures.
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage tile(const Tile &t)
{
    const int size = 48;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = QColor::fromRgb(t.color);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, base.lighter(135));
    fill.setColorAt(1, base.darker(110));
    QPainterPath shape;
    // Half-pixel offsets put the one-pixel outline on pixel centres so it stays sharp: the square
    // spans 2.5 to 45.5 on both axes.
    shape.addRoundedRect(QRectF(2.5, 2.5, size - 5, size - 5), 9, 9);
    // The translucent black fill is the shadow; the face is drawn after a shift of one pixel up
    // and left, so the shadow shows along the lower and right edges.
    p.fillPath(shape, QColor(0, 0, 0, 50).toRgb());
    p.translate(-1, -1);
    p.fillPath(shape, fill);
    p.setPen(QPen(base.darker(140), 1));
    p.drawPath(shape);
    // A light sheen over the upper half.
    QPainterPath sheen;
    // The sheen is 38 by 19 pixels from (5, 5), half the inner height.
    sheen.addRoundedRect(QRectF(5, 5, size - 10, (size - 10) / 2.0), 6, 6);
    p.fillPath(sheen, QColor(255, 255, 255, 45));
    QFont font(FontFamily);
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The glyph is centred in the square, inset by two pixels on each side.
    p.drawText(QRect(2, 2, size - 4, size - 4), Qt::AlignCenter, QString::fromUtf16(t.glyph));
    return image;
}

QImage banner()
{
    const int w = 220;
    const int h = 72;
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A horizontal gradient runs from a darker green at the left edge to the start page's green at
    // the right.
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, QColor(0, 96, 48));
    fill.setColorAt(1, QColor(0, 128, 64));
    // No transparent fill comes first because this gradient covers the whole image.
    p.fillRect(image.rect(), fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // Two translucent concentric circles at (36, 36) form the emblem; the title starts at x 70,
    // just right of the outer circle's edge at 62.
    p.drawEllipse(QPointF(36, 36), 26, 26);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(36, 36), 16, 16);
    QFont font(FontFamily);
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(70, 8, w - 74, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane软件"));
    font.setPixelSize(13);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(72, 42, w - 76, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("操作导航"));
    return image;
}

QImage globe()
{
    const int size = 20;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 1.5, size - 3, size - 3);
    // The gradient centre sits three pixels up and left of the globe's centre, which lights its
    // upper left.
    QRadialGradient fill(r.center() - QPointF(3, 3), size);
    fill.setColorAt(0, QColor(120, 190, 255));
    fill.setColorAt(1, QColor(20, 90, 190));
    p.setBrush(fill);
    p.setPen(QPen(QColor(10, 60, 140), 1));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    // An ellipse 7 pixels wide through the full height draws the meridians; the lines that follow
    // add the axis, the equator and two parallels 5 pixels in from top and bottom.
    p.drawEllipse(QRectF(r.center().x() - 3.5, r.top(), 7, r.height()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.left() + 2, r.top() + 5), QPointF(r.right() - 2, r.top() + 5));
    p.drawLine(QPointF(r.left() + 2, r.bottom() - 5), QPointF(r.right() - 2, r.bottom() - 5));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object is created first because drawing text with QFont and QPainter needs a
    // GUI application, even on the offscreen platform.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the folder and its parents; if it fails, nothing is written and the exit code
    // is 1.
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    bool ok = true;
    for (const Tile &t : Tiles)
        ok = save(tile(t), dir, QLatin1String(t.name) + QStringLiteral(".png")) && ok;
    ok = save(banner(), dir, QStringLiteral("Banner.png")) && ok;
    ok = save(globe(), dir, QStringLiteral("Globe.png")) && ok;
    return ok ? 0 : 1;
}
