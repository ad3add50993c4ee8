#pragma once

#include "ui/MainWindowControls.h"

// Fill one tab page each; page coordinates as in Twips.h (PagePlace).
void BuildAcquisitionPage(QWidget* page, QObject* timerOwner, MainWindowControls& c);
void BuildParameterPage(QWidget* page, QObject* timerOwner, MainWindowControls& c);
void BuildInformationPage(QWidget* page, QObject* timerOwner, MainWindowControls& c);
