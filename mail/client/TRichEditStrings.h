#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class TConversion;
class TRichEdit2;

// The lines (paragraphs) of a TRichEdit2. A text that ends with a line break
// has no empty last line. Loading and saving use the control's PlainText
// mode: GBK text with CR LF line ends, or RTF; an RTF load that is not RTF
// loads the bytes as text. A failed load or save returns false and leaves the
// text as it was.
class TRichEditStrings
{
public:
    explicit TRichEditStrings(TRichEdit2 &control);
    ~TRichEditStrings();

    [[nodiscard]] int Count() const;
    [[nodiscard]] QString Get(int index) const;
    void Put(int index, const QString &text);
    // Places text before line index; at index Count() or beyond it appends
    // after line index - 1, unless that line is missing or empty.
    void Insert(int index, const QString &text);
    void Add(const QString &text) { Insert(Count(), text); }
    void AddStrings(const QStringList &lines);
    void Delete(int index);
    void Clear();
    // Every line followed by CR LF, and replacing the whole text (without
    // announcing a change).
    [[nodiscard]] QString Text() const;
    void SetText(const QString &text);
    // Between BeginUpdate and EndUpdate the control does not repaint; the
    // end repaints it and announces a change.
    void BeginUpdate();
    void EndUpdate();

    bool LoadFromStream(QIODevice &stream);
    bool SaveToStream(QIODevice &stream);
    // The converter is chosen by the file's extension.
    bool LoadFromFile(const QString &fileName);
    bool SaveToFile(const QString &fileName);

private:
    TConversion &converter();

    TRichEdit2 &m_control;
    std::unique_ptr<TConversion> m_converter;
    int m_updateCount = 0;
};
