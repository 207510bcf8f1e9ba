#pragma once
// The text the Quick Text Format dialog writes: the text wrapped in a FONT
// tag, an alignment and the chosen text styles.

#include <QString>

namespace TextAlign {
constexpr int Left = 0, Center = 1, Right = 2;
}

// The style tags, in the order they wrap the text: each chosen one wraps
// everything before it, so the last one chosen is outermost.
namespace TextStyle {
enum : unsigned {
    Bold = 1u << 0,         // B
    Italic = 1u << 1,       // I
    Underline = 1u << 2,    // U
    Blinking = 1u << 3,     // BLINK
    Superscript = 1u << 4,  // SUP
    Subscript = 1u << 5,    // SUB
    Big = 1u << 6,          // BIG
    Small = 1u << 7,        // SMALL
    Struck = 1u << 8,       // STRIKE
};
constexpr int Count = 9;
}

struct QuickTextFormat {
    QString color;           // "#RRGGBB"; empty: no COLOR
    QString size;            // "-7".."+7"; empty: no SIZE
    QString faces;           // the face list; empty: no FACE
    int align = TextAlign::Left;
    unsigned styles = 0;     // TextStyle bits
};

// The tag name of each style, in wrapping order.
QString textStyleTag(int index);

// The formatted text. A FONT tag is written only when it has an attribute.
QString formattedText(const QString &text, const QuickTextFormat &format);
