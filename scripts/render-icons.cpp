// Renders the library's SVG icons into the PNG sizes the resources carry.
// Usage: render-icons <in.svg> <out.png> <size> [<in.svg> <out.png> <size> ...]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt's painting and font services need the application object, so it must exist before the
    // first icon is drawn.
    QGuiApplication app(argc, argv);
    int failures = 0;
    // Takes whole triples only; one or two arguments left at the end are ignored.
    for (int i = 1; i + 2 < argc; i += 3) {
        QSvgRenderer renderer(QString::fromLocal8Bit(argv[i]));
        // toInt gives 0 for text that is not a number, which the next test rejects.
        const int size = QString::fromLatin1(argv[i + 2]).toInt();
        if (!renderer.isValid() || size <= 0) {
            std::fprintf(stderr, "cannot render %s\n", argv[i]);
            ++failures;
            continue;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Painting must have ended before the image is saved.
        painter.end();
        if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
            ++failures;
        }
    }
    // One bad icon does not stop the others, but makes the exit code 1.
    return failures == 0 ? 0 : 1;
}
