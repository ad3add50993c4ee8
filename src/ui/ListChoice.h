#pragma once

#include <QObject>

class QComboBox;

// The operator's choice of an entry in an editable list. When editing ends
// (focus leaves the list, Enter) QComboBox takes the shown text as a choice
// of the entry it names, although nobody chose anything: the preset "COM4",
// shown with no entry selected, would reopen COM4 on a mere look at the
// list. Only an entry picked from the open list or with the arrow keys, or
// text the operator typed, is a choice; any other taking of the text is
// undone, so the list shows its text again with no entry selected.
class ListChoice : public QObject {
    Q_OBJECT

public:
    explicit ListChoice(QComboBox* list);

signals:
    void Chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnActivated(int index);

    QComboBox* list_;
    bool typed_ = false;       // the operator typed into the text since the last choice
    bool editingEnds_ = false; // a focus-out or Enter of the text is being handled
};
