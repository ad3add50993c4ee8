#pragma once

#include <QString>
#include <QStringList>

// Texts of the readings recorder and the trend window.
namespace RecordingTexts {

inline const QString RecordButton = QStringLiteral("记录");
inline const QString RecordButtonTip = QStringLiteral("按下时，每次采集的读数写入 records 文件夹中的 CSV 文件");
inline const QString RecordButtonTipFile = QStringLiteral("正在记录到 %1");
inline const QString TrendButton = QStringLiteral("趋势");
inline const QString TrendButtonTip = QStringLiteral("打开四个通道读数随时间变化的曲线");

// The message that ends a recording: %1 the file, %2 the reason.
inline const QString WriteFailed = QStringLiteral("记录已停止：文件 %1 无法写入（%2）。之前写入的读数都已保存。");
inline const QString MessageTitle = QStringLiteral("记录");

// Beside the reasons every file shares (FilesTexts).
inline const QString ReasonFileRemoved = QStringLiteral("文件已被删除或移走");
inline const QString ReasonTooSlow = QStringLiteral("磁盘写入太慢，待写的读数已满");

inline const QString TrendTitle = QStringLiteral("趋势");
inline const QStringList ChannelNames = {QStringLiteral("通道1"), QStringLiteral("通道2"), QStringLiteral("通道3"),
                                         QStringLiteral("通道4")};
inline const QString SpanCaption = QStringLiteral("时间范围");
inline const QStringList SpanNames = {QStringLiteral("1 分钟"), QStringLiteral("10 分钟"), QStringLiteral("1 小时"),
                                      QStringLiteral("全部")};
inline const QString AutoScale = QStringLiteral("自动纵坐标");
inline const QString ScaleFrom = QStringLiteral("下限");
inline const QString ScaleTo = QStringLiteral("上限");
inline const QString Pause = QStringLiteral("暂停");
inline const QString Resume = QStringLiteral("继续");
inline const QString SavePicture = QStringLiteral("保存图片");
inline const QString SaveDialogTitle = QStringLiteral("保存趋势图片");
inline const QString SaveFilter = QStringLiteral("PNG 图片 (*.png)");
// %1 the file, %2 the reason.
inline const QString SaveFailed = QStringLiteral("趋势图片无法保存到 %1：%2。");
inline const QString PictureNotEncoded = QStringLiteral("曲线无法转成 PNG 图片");
inline const QString TimeAxis = QStringLiteral("时间");
inline const QString ValueAxis = QStringLiteral("读数");
inline const QString PointerNothing = QStringLiteral("指针处：无读数");
// The readings nearest the pointer: %1 the time, %2 the four channels.
inline const QString PointerValues = QStringLiteral("指针处 %1  %2");
inline const QString NoReading = QStringLiteral("无");
inline const QString PausedNote = QStringLiteral("已暂停：曲线停在暂停时，读数照常保存");

// Opening a readings file in the trend.
inline const QString OpenRecording = QStringLiteral("打开…");
inline const QString OpenRecordingTip = QStringLiteral("打开本程序记录的读数文件（records/readings-*.csv），在另一个趋势窗口中查看");
inline const QString OpenDialogTitle = QStringLiteral("打开读数记录");
inline const QString OpenFilter = QStringLiteral("读数记录 (readings-*.csv);;CSV 文件 (*.csv);;所有文件 (*)");
// The trend of a file: %1 its name.
inline const QString RecordedTitle = QStringLiteral("趋势 - %1");
inline const QString Loading = QStringLiteral("正在读取 %1");
// %1 the file, %2 what is wrong with it.
inline const QString NotARecording = QStringLiteral("%1 无法作为读数记录打开：%2");
inline const QString CannotReadFile = QStringLiteral("无法读取（%1）");
inline const QString NoHeader = QStringLiteral("第 1 行不是读数记录的表头（应为 time,ch1,ch2,ch3,ch4,raw1,…,response_ms）");
inline const QString OtherColumns = QStringLiteral("第 1 行的列与读数记录不同：%1");
inline const QString NotUtf8 = QStringLiteral("第 %1 行含有不是 UTF-8 文字的字节");
inline const QString Binary = QStringLiteral("第 %1 行含有空字符，不是文本");
inline const QString LineTooLong = QStringLiteral("第 %1 行超过 %2 字节");
inline const QString CellCount = QStringLiteral("第 %1 行有 %2 列，读数记录每行 12 列");
inline const QString BadQuote = QStringLiteral("第 %1 行的引号不成对");
// %1 the line, %2 the column's name, %3 the cell as it is.
inline const QString BadCell = QStringLiteral("第 %1 行 %2 列无法读取：“%3”");
inline const QString Mismatch = QStringLiteral("第 %1 行 %2 列与原始值 %3 不符");
inline const QString TooManyClockSteps = QStringLiteral("第 %1 行：时间倒退已超过 %2 次，不像是一份记录");
inline const QString NoRaw = QStringLiteral("第 %1 行 %2 列有读数，原始值却是空的");
inline const QString TornLastLine = QStringLiteral("第 %1 行（最后一行）不完整，多半是记录时程序被中断，已略过");
inline const QString NoReadings = QStringLiteral("文件中没有读数");

} // namespace RecordingTexts
