// SPDX-License-Identifier: MIT
// Compares pairs of PNG images as shot.py's "differ" does, with Qt's decoder
// and in one process: decoding the icons in Python took a second each on a
// busy machine. For each pair, prints the first image's size and the number
// of pixels in which some channel (red, green, blue, alpha, unpremultiplied)
// differs by more than a tenth; every pixel when the sizes differ.
//   icon_diff A.png B.png [A.png B.png]...
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: icon_diff A.png B.png [A.png B.png]...\n");
        return 2;
    }
    for (int i = 1; i < argc; i += 2) {
        const QImage a = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_RGBA8888);
        const QImage b = QImage(QString::fromLocal8Bit(argv[i + 1])).convertToFormat(QImage::Format_RGBA8888);
        if (a.isNull() || b.isNull()) {
            std::fprintf(stderr, "icon_diff: cannot read %s\n", argv[a.isNull() ? i : i + 1]);
            return 1;
        }
        long differing = 0;
        if (a.size() != b.size()) {
            differing = long(a.width()) * a.height();
        } else {
            for (int y = 0; y < a.height(); ++y) {
                const uchar* p = a.constScanLine(y);
                const uchar* q = b.constScanLine(y);
                for (int x = 0; x < 4 * a.width(); x += 4) {
                    int most = 0;
                    for (int c = 0; c < 4; ++c)
                        most = std::max(most, std::abs(p[x + c] - q[x + c]));
                    // 25.5 of 255: more than 25
                    differing += most > 25;
                }
            }
        }
        std::printf("%dx%d %ld\n", a.width(), a.height(), differing);
    }
    return 0;
}
