#include "window/plinefile.h"

#include "common/numberformat.h"

#include <cstdio>
#include <string>

// Binary mode with CR LF written here: the bytes are the same on every platform.
static const char kLineEnd[] = "\r\n";

static void appendPoint(std::string &text, const cv::Point2f &p)
{
    text += FormatGeneral(static_cast<double>(p.x), 12);
    text += ',';
    text += FormatGeneral(static_cast<double>(p.y), 12);
    text += kLineEnd;
}

bool WritePlineFile(const OutlineSet &contours, const char *path)
{
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;

    bool ok = true;
    std::string block;
    for (std::size_t i = 0; i < contours.size() && ok; ++i) {
        const Outline &outline = contours[i];
        if (outline.size() < 3)
            continue;  // its number stays unused
        block = "Pline." + std::to_string(i) + kLineEnd;
        for (const cv::Point2f &p : outline)
            appendPoint(block, p);
        appendPoint(block, outline.front());
        block += kLineEnd;
        ok = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    }
    // A full disk may show only when the buffer is flushed at the close.
    if (std::fclose(file) != 0)
        ok = false;
    return ok;
}
