/*
 * Declares four thin adapters that let the cores work on the main window through abstract views.
 * All of them refer to the same MainWindowControls, which must outlive them. Only the acquisition
 * view keeps state of its own, the tooltips of the boxes it has marked; the others go straight to
 * the controls on each call.
 */
#pragma once

#include "acquisition/AcquisitionView.h"
#include "exchange/ExchangeView.h"
#include "parameters/ParameterView.h"
#include "startup/StartUp.h"
#include "ui/MainWindowControls.h"

#include <QString>
#include <QStringList>

#include <map>

class QLineEdit;

// The views the cores write through, each on the main window's controls. The
// boxes the cores name by meaning are mapped to their controls here.

class FrameBoxesView final : public ExchangeView {
public:
    explicit FrameBoxesView(MainWindowControls& c) : c_(c) {}
    void SetCommandText(const QString& text) override;
    void SetStateText(const QString& text) override;
    void BringToFront(Lamp lamp) override;

private:
    MainWindowControls& c_;
};

class AcquisitionPageView final : public AcquisitionView {
public:
    explicit AcquisitionPageView(MainWindowControls& c) : c_(c) {}
    PollTexts PollBoxTexts() const override;
    QString DataLengthText() const override;
    QString TimerSetText() const override;
    QString CounterText() const override;
    void SetCounterText(const QString& text) override;
    // k counts the reading boxes from 0; writing a reading also turns the box's text black again.
    void SetReading(int k, const QString& text) override;
    // May be called again for a marked box: the reason is replaced and the stored tooltip stays.
    void MarkInvalid(AcquisitionBox box, const QString& reason) override;
    void ClearMark(AcquisitionBox box) override;

private:
    // Const although the caller may change the box: the view itself holds only a reference to the
    // controls.
    QLineEdit* Box(AcquisitionBox box) const;

    MainWindowControls& c_;
    std::map<AcquisitionBox, QString> tooltips_; // a marked box's own tooltip, given back when the mark goes
};

class ParameterGridView final : public ParameterView {
public:
    explicit ParameterGridView(MainWindowControls& c) : c_(c) {}
    QString StationText() const override;
    // offset is the grid column, 0 to 6, and Index the row, 0 to 3; other values throw.
    QString ParameterText(int offset, int Index) const override;
    void SetParameterText(int offset, int Index, const QString& text) override;

private:
    QLineEdit* Box(int offset, int Index) const;

    MainWindowControls& c_;
};

class StartUpBoxesView final : public StartUpView {
public:
    explicit StartUpBoxesView(MainWindowControls& c) : c_(c) {}
    void SetStationText(const QString& text) override;
    void SetDataLengthText(const QString& text) override;
    // The position of an entry in this list is the index SelectBaudEntry expects; the port pair
    // below works the same way.
    QStringList BaudEntries() const override;
    void SelectBaudEntry(int index) override;
    QStringList PortEntries() const override;
    void SelectPortEntry(int index) override;

private:
    MainWindowControls& c_;
};
