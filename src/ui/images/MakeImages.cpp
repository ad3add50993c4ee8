// Draws the window's own pictures: the three status lamps, the window icon and
// the maker's picture on the information page. The PNGs it writes are kept in
// the resources; run it again only to change a picture:
//   cmake --build <build> --target vx_make_images && <build>/src/ui/vx_make_images src/ui/images
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Paints one lamp as a shaded ball. The glow is centred at (6, 5.5), up and left of the disc's
// centre at (8, 8), so the white spot looks like light falling from that side. The light colour is
// reached a quarter of the way out, at 2.25 pixels, and the dark one at 9; past that the gradient
// keeps its last colour.
QImage Lamp(QColor light, QColor dark)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this the corners around the disc could show
    // garbage instead of being transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    QRadialGradient glow(QPointF(6.0, 5.5), 9.0);
    glow.setColorAt(0.0, Qt::white);
    glow.setColorAt(0.25, light);
    glow.setColorAt(1.0, dark);
    p.setBrush(glow);
    p.drawEllipse(QRectF(1.5, 1.5, 13.0, 13.0));
    return image;
}

// A meter face with a trace running across it: the console watches voltages.
QImage Icon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 32);
    body.setColorAt(0.0, QColor(70, 110, 170));
    body.setColorAt(1.0, QColor(30, 55, 100));
    p.setPen(QPen(QColor(20, 35, 70), 1.0));
    p.setBrush(body);
    // The half-pixel inset puts the 1 pixel outline on whole pixels: the left edge at 1.5 covers
    // exactly 1 to 2, so the straight sides stay sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 29.0, 29.0), 5.0, 5.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 192, 255));
    p.drawRect(QRectF(5.0, 6.0, 22.0, 14.0));
    QPainterPath trace;
    trace.moveTo(6.0, 16.0);
    trace.lineTo(10.0, 16.0);
    trace.lineTo(12.5, 9.0);
    trace.lineTo(15.5, 18.0);
    trace.lineTo(18.0, 12.0);
    trace.lineTo(20.0, 14.0);
    trace.lineTo(26.0, 14.0);
    p.setPen(QPen(QColor(200, 20, 20), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
    const QColor terminals[] = {QColor(230, 60, 60), QColor(240, 200, 40), QColor(60, 190, 80),
                                QColor(240, 240, 240)};
    p.setPen(Qt::NoPen);
    // The four dots start at x = 5.5, 11.5, 17.5 and 23.5; the last ends at 27, in line with the
    // right edge of the screen above.
    for (int k = 0; k < 4; ++k) {
        p.setBrush(terminals[k]);
        p.drawEllipse(QRectF(5.5 + k * 6.0, 23.0, 3.5, 3.5));
    }
    return image;
}

// The maker's picture: the instrument on a bench, drawn rather than photographed.
QImage MakerPicture()
{
    // This format has no transparency, and the picture needs none: the wall gradient below is
    // painted over the whole rectangle first, so no pixel stays undefined.
    QImage image(401, 238, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient wall(0, 0, 0, 238);
    wall.setColorAt(0.0, QColor(225, 232, 245));
    wall.setColorAt(0.62, QColor(190, 200, 222));
    wall.setColorAt(0.62, QColor(150, 120, 90));
    wall.setColorAt(1.0, QColor(110, 85, 60));
    p.fillRect(image.rect(), wall);

    // The shadow is drawn before the casing, which then hides its upper part. The shadow ends at y
    // = 194 and x = 358, the casing at 184 and 350, so a strip shows below and to the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(58, 176, 300, 18), 9, 9);

    QLinearGradient casing(0, 52, 0, 186);
    casing.setColorAt(0.0, QColor(245, 246, 250));
    casing.setColorAt(1.0, QColor(175, 180, 192));
    p.setPen(QPen(QColor(90, 95, 110), 1.5));
    p.setBrush(casing);
    p.drawRoundedRect(QRectF(50, 52, 300, 132), 10, 10);

    p.setBrush(QColor(30, 45, 60));
    p.setPen(QPen(QColor(70, 80, 95), 2));
    p.drawRoundedRect(QRectF(66, 68, 170, 62), 4, 4);
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    // Sizes in pixels rather than points keep the lettering fitted to the fixed rectangles,
    // whatever resolution the platform reports.
    digits.setPixelSize(30);
    digits.setBold(true);
    p.setFont(digits);
    p.setPen(QColor(120, 255, 150));
    p.drawText(QRectF(66, 68, 170, 62), Qt::AlignCenter, QStringLiteral("12.34"));

    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(11);
    label.setBold(true);
    p.setFont(label);
    p.setPen(QColor(40, 55, 90));
    p.drawText(QRectF(250, 68, 90, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VX2810-4"));
    label.setBold(false);
    label.setPixelSize(10);
    // The painter keeps its own copy of the font, so the changes to label count only once it is
    // set again. The channel captions further down use this smaller, regular form too.
    p.setFont(label);
    p.drawText(QRectF(250, 86, 90, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("4 CH  VOLT"));

    const QColor lamps[] = {QColor(220, 40, 40), QColor(240, 200, 40), QColor(50, 190, 70)};
    for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(lamps[k]);
        p.drawEllipse(QRectF(252 + k * 26, 110, 12, 12));
    }

    const QColor wires[] = {QColor(200, 40, 40), QColor(30, 30, 30)};
    // Each channel gets a pair of terminals 24 pixels apart, the pairs starting at x = 78, 146,
    // 214 and 282.
    for (int channel = 0; channel < 4; ++channel) {
        const double x = 78 + channel * 68;
        for (int pole = 0; pole < 2; ++pole) {
            const double cx = x + pole * 24;
            p.setPen(QPen(QColor(80, 80, 80), 1));
            p.setBrush(QColor(200, 170, 60));
            p.drawEllipse(QPointF(cx, 158), 7, 7);
            p.setBrush(QColor(120, 100, 40));
            p.drawEllipse(QPointF(cx, 158), 2.5, 2.5);
            QPainterPath wire;
            wire.moveTo(cx, 165);
            // The pole terms mirror the two curves: pole 0 ends 14 pixels to the right of its
            // terminal, pole 1 14 to the left. For the first channel they run from 78 to 92 and
            // from 102 to 88, so the wires cross before they leave the picture at the bottom.
            wire.cubicTo(cx, 200, cx + 10 - pole * 20, 215, cx + 14 - pole * 28, 238);
            p.setPen(QPen(wires[pole], 3, Qt::SolidLine, Qt::RoundCap));
            // drawPath also fills with the current brush, so the terminal's brown would otherwise
            // fill the bend of the wire.
            p.setBrush(Qt::NoBrush);
            p.drawPath(wire);
        }
        p.setPen(QColor(40, 55, 90));
        p.setFont(label);
        // The box spans x - 8 to x + 32, which centres the caption at x + 12, midway between the
        // two terminals.
        p.drawText(QRectF(x - 8, 136, 40, 12), Qt::AlignCenter, QStringLiteral("CH%1").arg(channel + 1));
    }

    QFont brand(QStringLiteral("DejaVu Serif"));
    brand.setPixelSize(26);
    brand.setBold(true);
    brand.setItalic(true);
    p.setFont(brand);
    p.setPen(QColor(40, 60, 120));
    p.drawText(QRectF(0, 8, 401, 36), Qt::AlignCenter, QStringLiteral("Halvorix"));
    return image;
}

bool Save(const QImage& image, const QDir& folder, const char* name)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, because the platform plugin is chosen when that is
    // constructed. It lets the tool run without a display; a value already in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted only after QGuiApplication has removed the options it knows, such as -platform, from
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <image folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The chain stops at the first picture that cannot be saved: later ones are neither drawn nor
    // written, while those before it have already replaced their files. The exit code is then 1;
    // wrong usage gives 2.
    const bool ok = Save(Lamp(QColor(255, 90, 90), QColor(150, 0, 0)), folder, "lamp-red.png") &&
                    Save(Lamp(QColor(255, 240, 110), QColor(170, 130, 0)), folder, "lamp-yellow.png") &&
                    Save(Lamp(QColor(120, 255, 120), QColor(0, 120, 20)), folder, "lamp-green.png") &&
                    Save(Icon(), folder, "icon.png") && Save(MakerPicture(), folder, "maker.png");
    return ok ? 0 : 1;
}
