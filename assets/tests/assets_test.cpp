#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
    const char* path;
    int widthTwips, heightTwips; // the area the picture is stretched over on its screen
};
const Picture pictures[] = {
    {":/pictures/mains.svg", 7185, 5010},    {":/pictures/match.svg", 5715, 3855},
    {":/pictures/hardcore.svg", 7500, 5325}, {":/pictures/wedit.svg", 3420, 5640},
    {":/pictures/about.svg", 4575, 5010},
};

QByteArray resource(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every picture is in the binary and drawn for its own screen: stretched to its area it keeps its shape.
TEST(Assets, EachPictureIsAValidSvgWithTheAspectOfItsArea) {
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.path);
        QSvgRenderer renderer(resource(picture.path));
        ASSERT_TRUE(renderer.isValid());
        const QRectF box = renderer.viewBoxF();
        const double drawn = box.width() / box.height();
        const double area = double(picture.widthTwips) / picture.heightTwips;
        EXPECT_NEAR(drawn, area, area * 0.01);
    }
    EXPECT_TRUE(QSvgRenderer(resource(":/icons/blowtorch.svg")).isValid());
}

// The window icon's small images are 16-colour pixel art: exact size, classic palette, no blended edges.
TEST(Assets, SmallIconsUseOnlyTheSixteenColourPalette) {
    const std::set<QRgb> palette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                                    0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
    for (int size : {16, 32}) {
        const std::string path = ":/icons/blowtorch-" + std::to_string(size) + ".png";
        SCOPED_TRACE(path);
        const QImage icon = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        int opaque = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = icon.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                ++opaque;
                EXPECT_EQ(qAlpha(pixel), 255) << x << "," << y;
                EXPECT_TRUE(palette.count(pixel & 0xffffff)) << x << "," << y << " " << std::hex << pixel;
            }
        }
        EXPECT_GT(opaque, size * size / 4); // a drawing, not an empty square
    }
}

// "Arial" and "MS Sans Serif" are drawn with the embedded Liberation Sans, whatever the machine has.
TEST(Assets, EmbeddedFontsAreLiberationSansRegularAndBold) {
    for (const char* path : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        SCOPED_TRACE(path);
        const int id = QFontDatabase::addApplicationFontFromData(resource(path));
        ASSERT_NE(id, -1);
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Liberation Sans")});
    }
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Liberation Sans")).contains(QStringLiteral("Bold")));
}

std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("<no CR LF>" + bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The starter roster is whole ten-line CR LF records whose codes cover every code table, so a first
// match and the editor's tables can be tried on it right away.
TEST(StarterRoster, HoldsSixWholeRecordsUsingEveryCode) {
    std::ifstream file(SKARNOX_STARTER_ROSTER, std::ios::binary);
    ASSERT_TRUE(file);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = crlfLines(bytes);
    ASSERT_EQ(lines.size(), 60u);

    struct Code {
        int line; // 1-based line in the record
        int count;
    };
    const std::array<Code, 4> codes = {
        {{5, 5}, {6, 6}, {8, 5}, {9, 5}}}; // Category, Style, FinisherType, ManagerStyle
    std::array<std::set<int>, 4> used;
    std::set<std::string> names;
    bool withoutManager = false;
    for (std::size_t record = 0; record < lines.size() / 10; ++record) {
        const auto field = [&](int line) { return lines[record * 10 + line - 1]; };
        SCOPED_TRACE(field(1));
        for (int line : {1, 2, 3, 4, 7, 10})
            EXPECT_EQ(field(line).find_first_of("\r\n"), std::string::npos);
        EXPECT_FALSE(field(1).empty());
        EXPECT_FALSE(field(2).empty());
        names.insert(field(1));
        for (std::size_t table = 0; table < codes.size(); ++table) {
            const std::string code = field(codes[table].line);
            ASSERT_EQ(code.size(), 1u) << "line " << codes[table].line << ": '" << code << "'";
            ASSERT_TRUE(code[0] >= '0' && code[0] < '0' + codes[table].count) << code;
            used[table].insert(code[0] - '0');
        }
        if (field(9) == "0" && field(10).empty())
            withoutManager = true;
        if (field(9) != "0") {
            EXPECT_FALSE(field(10).empty()) << "a manager style needs a manager";
        }
    }
    EXPECT_EQ(names.size(), 6u);
    for (std::size_t table = 0; table < codes.size(); ++table)
        EXPECT_EQ(int(used[table].size()), codes[table].count) << "table at line " << codes[table].line;
    EXPECT_TRUE(withoutManager);
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; the offscreen platform keeps the test free of any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
