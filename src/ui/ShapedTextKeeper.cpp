#include "ui/ShapedTextKeeper.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

class ShapedTextLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    // Blocks are laid out inside this call, so their cache is switched on first.
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        const int end = from + charsAdded;
        for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= end;
             block = block.next())
            block.layout()->setCacheEnabled(true);
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};

} // namespace

void KeepShapedText(QPlainTextEdit* box)
{
    // The box takes a layout only with a new document; it keeps the box's font.
    auto* document = new QTextDocument(box);
    document->setDocumentLayout(new ShapedTextLayout(document));
    document->setDefaultFont(box->font());
    box->setDocument(document);
}
