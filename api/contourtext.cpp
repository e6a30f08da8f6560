/*
 * Builds the outline text in one growing heap array. ContoursToText holds the array, its capacity
 * and its length, and passes all three by pointer through to AppendText, the one place that
 * changes them. The capacity stays above the length, so a zero byte follows the text.
 */
#include "api/contourtext.h"

#include "common/numberformat.h"

#include <cstring>
#include <string>

static const std::size_t kInitialCapacity = 1023;

void AppendText(const char *s, std::size_t *capacity, std::size_t *length, char **buffer)
{
    const std::size_t n = std::strlen(s);
    std::size_t grown = *capacity ? *capacity : 1;  // doubling 0 would never end
    // At capacity 1023 and length 1020, three more bytes give 1023 >= 1023, so the capacity
    // becomes 2046.
    while (*length + n >= grown)
        grown *= 2;
    if (grown != *capacity) {
        char *larger = new char[grown + 1]();
        std::memcpy(larger, *buffer, *length);
        delete[] *buffer;
        *buffer = larger;
        *capacity = grown;
    }
    std::memcpy(*buffer + *length, s, n);
    *length += n;
}

// One "x,y" line; a float needs at most 39 digits before the point.
static void appendPoint(const cv::Point2f &p, std::size_t *capacity, std::size_t *length,
                        char **buffer)
{
    char line[128];
    // Four bytes are held back for the comma, CR, LF and NUL. The longest floats take 47
    // characters each (sign, 39 digits, point, six decimals), 98 bytes in all.
    std::size_t n = FormatFixed(line, sizeof line - 4, static_cast<double>(p.x), 6);
    line[n++] = ',';
    n += FormatFixed(line + n, sizeof line - 3 - n, static_cast<double>(p.y), 6);
    line[n++] = '\r';
    line[n++] = '\n';
    line[n] = '\0';
    AppendText(line, capacity, length, buffer);
}

char *ContoursToText(const OutlineSet &outlines)
{
    std::size_t capacity = kInitialCapacity;
    std::size_t length = 0;
    char *buffer = new char[capacity + 1]();
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        const std::string header = "Pline." + std::to_string(i + 1) + "\r\n";
        AppendText(header.c_str(), &capacity, &length, &buffer);
        for (const cv::Point2f &p : outlines[i])
            appendPoint(p, &capacity, &length, &buffer);
        AppendText("\r\n", &capacity, &length, &buffer);
    }
    return buffer;
}
