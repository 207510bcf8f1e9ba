#pragma once
// The caret statistics of one source box (its line and column) and the
// colours of its text and background.

class QPlainTextEdit;

// The position of the first character of the line that holds the caret.
int getLineIndex(const QPlainTextEdit *box);

class CRichTextBox {
public:
    // 1-based line of the selection start, as of the last RefreshInformation.
    long LineNumber() const { return m_lineNumber; }
    // 1-based column of the selection start on the caret's line, as of the
    // last RefreshInformation.
    long CharacterPosition() const { return m_characterPosition; }

    void setHookedRichTextBox(QPlainTextEdit *box) { m_box = box; }
    QPlainTextEdit *HookedRichTextBox() const { return m_box; }

    // Reads the caret's line and column from the box's counters.
    void RefreshInformation();

    // Colours are 0x00BBGGRR; -1 (or any other negative value) means "not
    // set", which gives the box its default colour back.
    // Stores the value, colours the whole text with userTextColor and puts
    // the caret at the start of the text.
    void setTextColor(long color);
    long TextColor() const { return m_textColor; }
    // Stores the value and paints the box's background with it.
    void setBackColor(long color);
    long BackColor() const { return m_backColor; }

private:
    QPlainTextEdit *hooked() const;

    QPlainTextEdit *m_box = nullptr;
    long m_lineNumber = 0;
    long m_characterPosition = 0;
    long m_textColor = -1;
    long m_backColor = -1;
};

// Paints a source box's text in the colour (no-op when it already has it).
// Without a colour (negative) the box takes its default text colour.
void applySourceTextColor(QPlainTextEdit *box, long color);
// The same for the box's background.
void applySourceBackColor(QPlainTextEdit *box, long color);
