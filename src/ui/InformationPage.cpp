/*
 * Fills the information page with a picture and its text labels, and stores the pointers in c,
 * where MakeAccessible later finds Picture1. The labels belong to page, but the timer belongs to
 * timerOwner.
 */
#include "ui/ControlFactory.h"
#include "ui/Pages.h"
#include "widgets/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

void BuildInformationPage(QWidget* page, QObject* timerOwner, MainWindowControls& c)
{
    c.Picture1 = new QLabel(page);
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    c.Picture1->setPixmap(QPixmap(QStringLiteral(":/ui/images/maker.png")));
    c.Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The place ends at 480 + 6015 = 6495 twips, 15 beyond the left edge of Label4[0] at 6480.
    c.Picture1->setGeometry(PagePlace(480, 1260, 6015, 3615));

    c.Label4[0] =
        NewLabel(page, ElementName("Label4", 0),
                 QCoreApplication::translate(
                     "MainWindow", "VX2810-4 多功能电压采集仪配套软件：四通道电压的实时采集与参数设置。"),
                 PagePlace(6480, 1560, 4575, 615));
    // Replaces the vertical centring that QLabel uses by default and NewLabel leaves in place.
    c.Label4[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label's place begins a pixel inside the picture's: its text keeps clear of the picture.
    c.Label4[0]->setIndent(Px(120));
    c.Label6 = NewLabel(page, QStringLiteral("Label6"),
                        QCoreApplication::translate("MainWindow", "网址：http://www.halvorix.example.com"),
                        PagePlace(6840, 3180, 4215, 375));
    c.Label9[0] = NewLabel(page, ElementName("Label9", 0),
                           QCoreApplication::translate("MainWindow", "电话：（请咨询当地经销商）"),
                           PagePlace(6840, 3900, 4215, 255));
    c.Label9[2] = NewLabel(page, ElementName("Label9", 2), QStringLiteral("Copyright © 2025-2026 Halvorix"),
                           PagePlace(6840, 4500, 4215, 255));
    // A running timer with interval 0 fires on each pass of the event loop, so starting this one
    // would keep the program busy.
    c.Timer5 = NewTimer(timerOwner, QStringLiteral("Timer5"), 0);
}
