<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AccessTexts</name>
    <message>
        <source>发送的命令帧</source>
        <translation>Sent frame</translation>
    </message>
    <message>
        <source>接收的命令帧</source>
        <translation>Received frame</translation>
    </message>
    <message>
        <source>采集 %1</source>
        <translation>Poll %1</translation>
    </message>
    <message>
        <source>参数 %1</source>
        <translation>Parameters %1</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port number</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>保存串口设置</source>
        <translation>Save port settings</translation>
    </message>
    <message>
        <source>采集状态指示灯</source>
        <translation>Acquisition status lamp</translation>
    </message>
    <message>
        <source>红灯：未连接或无应答</source>
        <translation>Red: not connected or no reply</translation>
    </message>
    <message>
        <source>黄灯：已发送，等待应答</source>
        <translation>Yellow: sent, waiting for the reply</translation>
    </message>
    <message>
        <source>绿灯：应答正常</source>
        <translation>Green: good reply</translation>
    </message>
    <message>
        <source>采集次数</source>
        <translation>Poll count</translation>
    </message>
    <message>
        <source>通道%1 读数</source>
        <translation>Channel %1 reading</translation>
    </message>
    <message>
        <source>通道%1 %2</source>
        <translation>Channel %1 %2</translation>
    </message>
    <message>
        <source>制造商图片</source>
        <translation>Maker picture</translation>
    </message>
    <message>
        <source>VX2810-4 仪器正面与制造商标志</source>
        <translation>The VX2810-4 front panel and the maker&apos;s mark</translation>
    </message>
    <message>
        <source>按通道筛选</source>
        <translation>Filter by channel</translation>
    </message>
    <message>
        <source>按操作员筛选</source>
        <translation>Filter by operator</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>From time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>To time</translation>
    </message>
    <message>
        <source>参数写入记录</source>
        <translation>Parameter writes</translation>
    </message>
    <message>
        <source>通信帧</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>各站统计</source>
        <translation>Station figures</translation>
    </message>
    <message>
        <source>串口设备</source>
        <translation>Serial devices</translation>
    </message>
    <message>
        <source>读数曲线</source>
        <translation>Reading curves</translation>
    </message>
    <message>
        <source>读取进度</source>
        <translation>Loading progress</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>记住用户名和密码</source>
        <translation>Remember user name and password</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>取消登录</source>
        <translation>Cancel login</translation>
    </message>
    <message>
        <source>打开“查找仪表”窗口：在所选波特率和站号范围内查找线路上的仪表</source>
        <translation>Opens the window &quot;Scan&quot;: finds the instruments on the line at the chosen baud rates and stations</translation>
    </message>
    <message>
        <source>无报警</source>
        <translation>No alarm</translation>
    </message>
    <message>
        <source>红色：%1 条未确认</source>
        <translation>Red: %1 unacknowledged</translation>
    </message>
    <message>
        <source>黄色：全部已确认</source>
        <translation>Yellow: all acknowledged</translation>
    </message>
    <message>
        <source>查找波特率 %1</source>
        <translation>Scan at %1 baud</translation>
    </message>
    <message>
        <source>起始站号</source>
        <translation>First station</translation>
    </message>
    <message>
        <source>结束站号</source>
        <translation>Last station</translation>
    </message>
    <message>
        <source>应答余量（毫秒）</source>
        <translation>Reply margin in ms</translation>
    </message>
    <message>
        <source>开始查找</source>
        <translation>Start scan</translation>
    </message>
    <message>
        <source>停止查找</source>
        <translation>Stop scan</translation>
    </message>
    <message>
        <source>使用所选设备的波特率和站号</source>
        <translation>Use the chosen device&apos;s baud rate and station</translation>
    </message>
    <message>
        <source>查找进度</source>
        <translation>Scan progress</translation>
    </message>
    <message>
        <source>找到的设备</source>
        <translation>Devices found</translation>
    </message>
    <message>
        <source>各站读数与计数</source>
        <translation>Stations&apos; readings and counts</translation>
    </message>
    <message>
        <source>各站应答延迟与轮询下限</source>
        <translation>Stations&apos; turnaround and least poll time</translation>
    </message>
    <message>
        <source>当前报警</source>
        <translation>Active alarms</translation>
    </message>
    <message>
        <source>确认所选报警</source>
        <translation>Acknowledge the chosen alarm</translation>
    </message>
    <message>
        <source>确认全部报警</source>
        <translation>Acknowledge all alarms</translation>
    </message>
    <message>
        <source>打开报警设置</source>
        <translation>Open alarm settings</translation>
    </message>
    <message>
        <source>报警规则</source>
        <translation>Alarm rules</translation>
    </message>
    <message>
        <source>第 %1 条规则的类型</source>
        <translation>Kind of rule %1</translation>
    </message>
    <message>
        <source>添加规则</source>
        <translation>Add rule</translation>
    </message>
    <message>
        <source>删除所选规则</source>
        <translation>Remove the chosen rule</translation>
    </message>
    <message>
        <source>保存规则</source>
        <translation>Save rules</translation>
    </message>
    <message>
        <source>关闭报警设置</source>
        <translation>Close alarm settings</translation>
    </message>
    <message numerus="yes">
        <source>报警 %n 条</source>
        <translation>
            <numerusform>%n alarm</numerusform>
            <numerusform>%n alarms</numerusform>
        </translation>
    </message>
    <message>
        <source>%1（可输入）</source>
        <translation>%1 (typed entry)</translation>
    </message>
</context>
<context>
    <name>AgentTexts</name>
    <message>
        <source>用法：vx2810-agent [--folder 文件夹] [--interval 毫秒] [--record] [--lang en|zh]
       vx2810-agent --once [--json]   轮询一次，回复正确时退出码为 0
       vx2810-agent --check           读所有设置文件并报告，不轮询
       vx2810-agent --help
mqtt.ini 的 url 可列出几个服务器，用逗号隔开：url=mqtts://a:8883,mqtts://b:8883</source>
        <translation>Usage: vx2810-agent [--folder FOLDER] [--interval MS] [--record] [--lang en|zh]
       vx2810-agent --once [--json]   poll once; exit code 0 when the reply is good
       vx2810-agent --check           read every settings file and report; no polling
       vx2810-agent --help
mqtt.ini&apos;s url may list several brokers, separated by commas: url=mqtts://a:8883,mqtts://b:8883</translation>
    </message>
    <message>
        <source>不认识的参数 %1（--help 列出所有参数）</source>
        <translation>unknown option %1 (--help lists every option)</translation>
    </message>
    <message>
        <source>参数 %1 后面缺少值</source>
        <translation>option %1 needs a value</translation>
    </message>
    <message>
        <source>参数 %1 只能给一次</source>
        <translation>option %1 may be given once only</translation>
    </message>
    <message>
        <source>--interval 应为 0 到 3600000 毫秒，不能是 %1</source>
        <translation>--interval takes 0 to 3600000 milliseconds, not %1</translation>
    </message>
    <message>
        <source>--lang 只能是 en 或 zh，不能是 %1</source>
        <translation>--lang takes en or zh, not %1</translation>
    </message>
    <message>
        <source>--json 只与 --once 一起用</source>
        <translation>--json goes with --once only</translation>
    </message>
    <message>
        <source>仪器没有正确回复</source>
        <translation>the instrument did not reply correctly</translation>
    </message>
    <message>
        <source>%1 不存在：读数无处发布；只记录读数时请给 --record</source>
        <translation>%1 is missing: the readings have nowhere to go; give --record to record them only</translation>
    </message>
    <message>
        <source>文件夹 %1 无法使用：%2</source>
        <translation>folder %1 cannot be used: %2</translation>
    </message>
    <message>
        <source>无法在其中写文件</source>
        <translation>no file can be written in it</translation>
    </message>
    <message>
        <source>设置文件都可以使用</source>
        <translation>the settings files can all be used</translation>
    </message>
    <message>
        <source>设置文件有 %1 处问题，代理无法这样运行</source>
        <translation>the settings files have %1 problem(s): the agent cannot run like this</translation>
    </message>
    <message>
        <source>串口已打开，开始轮询</source>
        <translation>port open, polling</translation>
    </message>
    <message>
        <source>轮询已停止，串口已释放</source>
        <translation>polling stopped, port let go</translation>
    </message>
    <message>
        <source>已连接到消息服务器</source>
        <translation>connected to the broker</translation>
    </message>
    <message>
        <source>站 %1 最近一次轮询：%2</source>
        <translation>station %1, last poll: %2</translation>
    </message>
    <message>
        <source>%1：设备不存在。请检查连接，或在 ports.set 中为该串口指定设备</source>
        <translation>%1: no such device. Check the cable, or name the port&apos;s device in ports.set</translation>
    </message>
    <message>
        <source>%1：符号链接形成循环，到不了设备。请在 ports.set 中重新指定设备</source>
        <translation>%1: its links go round in a circle and reach no device. Name the device again in ports.set</translation>
    </message>
    <message>
        <source>%1：代理的用户无权打开（属主 %2，属组 %3，权限 %4）。请把该用户加入属组 %3，或在服务的 DeviceAllow 中允许该设备</source>
        <translation>%1: the agent&apos;s user may not open it (owner %2, group %3, mode %4). Add the user to group %3, or allow the device in the service&apos;s DeviceAllow</translation>
    </message>
    <message>
        <source>服务的 WatchdogSec 短于两次轮询的间隔：请加长 WatchdogSec 或缩短 --interval</source>
        <translation>the service&apos;s WatchdogSec is shorter than two poll intervals: make WatchdogSec longer or --interval shorter</translation>
    </message>
</context>
<context>
    <name>AlarmTexts</name>
    <message>
        <source>报警 %1</source>
        <translation>Alarms %1</translation>
    </message>
    <message>
        <source>处于报警中的条数；单击打开“报警”窗口</source>
        <translation>Alarms now active; click to open the window &quot;Alarms&quot;</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>报警设置</source>
        <translation>Alarm settings</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>限值</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>当前值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>Since</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>死区</source>
        <translation>Deadband</translation>
    </message>
    <message>
        <source>延时(秒)</source>
        <translation>Delay (s)</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Acknowledge</translation>
    </message>
    <message>
        <source>全部确认</source>
        <translation>Acknowledge all</translation>
    </message>
    <message>
        <source>新报警时响铃</source>
        <translation>Beep on a new alarm</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>全部通道</source>
        <translation>All channels</translation>
    </message>
    <message>
        <source>高限</source>
        <translation>High</translation>
    </message>
    <message>
        <source>低限</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>无读数</source>
        <translation>No reading</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>报警，未确认</source>
        <translation>Active, unacknowledged</translation>
    </message>
    <message>
        <source>报警，已确认</source>
        <translation>Active, acknowledged</translation>
    </message>
    <message>
        <source>已恢复，未确认</source>
        <translation>Cleared, unacknowledged</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>alarms.set 第 %1 行：%2</source>
        <translation>alarms.set line %1: %2</translation>
    </message>
    <message>
        <source>应为 通道,&quot;类型&quot;,限值,死区,延时 或 通道,&quot;stale&quot;,秒数</source>
        <translation>expected channel,&quot;kind&quot;,limit,deadband,delay or channel,&quot;stale&quot;,seconds</translation>
    </message>
    <message>
        <source>类型应为 &quot;high&quot;、&quot;low&quot; 或 &quot;stale&quot;（带引号）</source>
        <translation>the kind must be &quot;high&quot;, &quot;low&quot; or &quot;stale&quot; (with the quotes)</translation>
    </message>
    <message>
        <source>通道应为 1 到 4</source>
        <translation>the channel must be 1 to 4</translation>
    </message>
    <message>
        <source>通道应为 0（全部通道）到 4</source>
        <translation>the channel must be 0 (all channels) to 4</translation>
    </message>
    <message>
        <source>限值应为 %1 到 %2 之间、至多两位小数的数</source>
        <translation>the limit must be a number from %1 to %2 with at most two decimals</translation>
    </message>
    <message>
        <source>死区应为 0 到 %1 之间、至多两位小数的数</source>
        <translation>the deadband must be a number from 0 to %1 with at most two decimals</translation>
    </message>
    <message>
        <source>延时应为 0 到 %1 的整数秒</source>
        <translation>the delay must be whole seconds from 0 to %1</translation>
    </message>
    <message>
        <source>秒数应为 1 到 %1 的整数</source>
        <translation>the seconds must be a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>规则超过 %1 条，其后各行不予采用</source>
        <translation>more than %1 rules; the lines after are not used</translation>
    </message>
    <message>
        <source>不是文本</source>
        <translation>not text</translation>
    </message>
    <message>
        <source>alarms.set 无法读取：%1；采用默认规则</source>
        <translation>alarms.set cannot be read: %1; the default rules are used</translation>
    </message>
    <message>
        <source>alarms.set 未能保存：%1</source>
        <translation>alarms.set not saved: %1</translation>
    </message>
    <message>
        <source>第 %1 条：%2</source>
        <translation>Rule %1: %2</translation>
    </message>
    <message>
        <source>报警记录 %1 写入失败：%2</source>
        <translation>The alarm record %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>限值 / 无读数秒数</source>
        <translation>Limit / stale seconds</translation>
    </message>
    <message numerus="yes">
        <source>无读数 %n 秒</source>
        <translation>
            <numerusform>no reading for %n s</numerusform>
            <numerusform>no reading for %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>与%1的规则通道、类型和限值相同，每次报警会报两遍</source>
        <translation>the same channel, kind and limit as %1: every alarm would be told twice</translation>
    </message>
    <message>
        <source>低限 %1 高于%3的同一通道高限 %2，其间的读数会同时触发两者</source>
        <translation>the low limit %1 is above the high limit %2 of %3 on the same channel: a reading between them would raise both</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>第 %1 条</source>
        <translation>rule %1</translation>
    </message>
    <message>
        <source>“查找仪表”占用线路，其间没有采集：无读数报警暂停计时，查找结束后接着计时。</source>
        <translation>The scan holds the line, so nothing is polled: the stale rules wait, and count on once the scan ends.</translation>
    </message>
</context>
<context>
    <name>BoxTexts</name>
    <message>
        <source>“%1”不是数字</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>“%1”应在%2到%3之间</source>
        <translation>&quot;%1&quot; must be between %2 and %3</translation>
    </message>
</context>
<context>
    <name>BusTexts</name>
    <message>
        <source>查找仪表</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>波特率：</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>站号：</source>
        <translation>Stations:</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>应答余量（毫秒）：</source>
        <translation>Reply margin (ms):</translation>
    </message>
    <message>
        <source>只找第一个</source>
        <translation>First only</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>使用</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>本型号仪表</source>
        <translation>This model</translation>
    </message>
    <message>
        <source>其他 Modbus 设备</source>
        <translation>Other Modbus device</translation>
    </message>
    <message>
        <source>剩余时间：%1 分 %2 秒</source>
        <translation>Time left: %1 min %2 s</translation>
    </message>
    <message>
        <source>正在查找：%1 波特，站号 %2</source>
        <translation>Scanning: %1 baud, station %2</translation>
    </message>
    <message>
        <source>请至少选择一个波特率</source>
        <translation>Choose at least one baud rate</translation>
    </message>
    <message>
        <source>不支持的波特率：%1</source>
        <translation>Baud rate not offered: %1</translation>
    </message>
    <message>
        <source>站号应为 1 至 247</source>
        <translation>Stations must be 1 to 247</translation>
    </message>
    <message>
        <source>起始站号不能大于结束站号</source>
        <translation>The first station may not be above the last</translation>
    </message>
    <message>
        <source>串口未打开，无法查找仪表</source>
        <translation>The port is not open: nothing can be scanned</translation>
    </message>
    <message>
        <source>站号未保存：%1</source>
        <translation>The station was not saved: %1</translation>
    </message>
    <message>
        <source>串口不接受波特率 %1：%2</source>
        <translation>The port does not take %1 baud: %2</translation>
    </message>
    <message>
        <source>端口面板的波特率中没有 %1，请先将仪表改为 %2 之一</source>
        <translation>The port panel does not offer %1 baud; first set the instrument to one of %2</translation>
    </message>
    <message>
        <source>站号不是整数：“%1”</source>
        <translation>the station is not a whole number: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>站号 %1 不在 %2～%3 之内</source>
        <translation>station %1 is not within %2 to %3</translation>
    </message>
    <message>
        <source>站号 %1 已在前面列出</source>
        <translation>station %1 is already listed above</translation>
    </message>
    <message>
        <source>内容不是毫秒数：“%1”</source>
        <translation>not a number of milliseconds: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>多站监视</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>stations.set 中每个站的读数、结果、响应时间和计数</source>
        <translation>Readings, verdict, response time and counts of each station in stations.set</translation>
    </message>
    <message>
        <source>线路时序</source>
        <translation>Line timing</translation>
    </message>
    <message>
        <source>按当前速率和格式算出的一次轮询下限，以及线路能达到的最高轮询率</source>
        <translation>The least time of one poll at the present speed and format, and the highest poll rate the line can carry</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>通道1</source>
        <translation>Ch 1</translation>
    </message>
    <message>
        <source>通道2</source>
        <translation>Ch 2</translation>
    </message>
    <message>
        <source>通道3</source>
        <translation>Ch 3</translation>
    </message>
    <message>
        <source>通道4</source>
        <translation>Ch 4</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>最后结果</source>
        <translation>Last verdict</translation>
    </message>
    <message>
        <source>响应(ms)</source>
        <translation>Resp (ms)</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>校验错</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>Exceptions</translation>
    </message>
    <message>
        <source>主窗口</source>
        <translation>Main window</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>无应答，每 10 秒重试</source>
        <translation>No reply; tried again every 10 s</translation>
    </message>
    <message>
        <source>未轮询</source>
        <translation>Not polled</translation>
    </message>
    <message>
        <source>程序文件夹中没有 stations.set：每行一个站，格式为 站号,&quot;名称&quot;。列出两个以上的站时，循环采集依次读取每个站。</source>
        <translation>No stations.set in the program folder: one station a line, as station,&quot;name&quot;. With two or more stations listed, cyclic polling reads each in turn.</translation>
    </message>
    <message>
        <source>stations.set 只列出一个站：循环采集只读取主窗口的站。</source>
        <translation>stations.set lists one station only: cyclic polling reads the main window&apos;s station alone.</translation>
    </message>
    <message>
        <source>循环采集时依次读取 %1 个站；主窗口只显示 ModSet.set 中的站。双击一行打开该站的趋势。</source>
        <translation>Cyclic polling reads %1 stations in turn; the main window shows only the station of ModSet.set. Double-click a row to open its trend.</translation>
    </message>
    <message>
        <source>趋势 — 站 %1</source>
        <translation>Trend — station %1</translation>
    </message>
    <message>
        <source>趋势 — 站 %1 %2</source>
        <translation>Trend — station %1 %2</translation>
    </message>
    <message>
        <source>%1 bit/s，%2，每字符 %3 位（%4 ms）</source>
        <translation>%1 bit/s, %2, %3 bits a character (%4 ms)</translation>
    </message>
    <message>
        <source>%1 字符，%2 ms</source>
        <translation>%1 characters, %2 ms</translation>
    </message>
    <message>
        <source>%1 ms（19200 bit/s 以上固定）</source>
        <translation>%1 ms (fixed above 19200 bit/s)</translation>
    </message>
    <message>
        <source>%1 ms（3.5 个字符）</source>
        <translation>%1 ms (3.5 characters)</translation>
    </message>
    <message>
        <source>速率与格式</source>
        <translation>Speed and format</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>帧间隔</source>
        <translation>Frame gap</translation>
    </message>
    <message>
        <source>每轮下限</source>
        <translation>Least round time</translation>
    </message>
    <message>
        <source>线路最高轮询率</source>
        <translation>Highest poll rate</translation>
    </message>
    <message>
        <source>实际轮询率</source>
        <translation>Achieved poll rate</translation>
    </message>
    <message>
        <source>USB 适配器</source>
        <translation>USB adapter</translation>
    </message>
    <message>
        <source>测得的应答延迟(ms)</source>
        <translation>Measured turnaround (ms)</translation>
    </message>
    <message>
        <source>一次轮询下限(ms)</source>
        <translation>Least poll time (ms)</translation>
    </message>
    <message>
        <source>尚未测得</source>
        <translation>Not measured yet</translation>
    </message>
    <message>
        <source>%1 ms（%2 个站）</source>
        <translation>%1 ms (%2 stations)</translation>
    </message>
    <message>
        <source>每秒 %1 次</source>
        <translation>%1 per second</translation>
    </message>
    <message>
        <source>尚无轮询</source>
        <translation>No polls yet</translation>
    </message>
    <message>
        <source>不是 USB 串口适配器（没有 latency_timer）</source>
        <translation>Not a USB serial adapter (no latency_timer)</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>latency_timer 为 %1 ms</source>
        <translation>latency_timer is %1 ms</translation>
    </message>
    <message>
        <source>latency_timer 为 %1 ms：适配器把每个应答最多压住这么久，线路被限制在每秒约 %2 次交换。改为 1 ms：以 root 执行 echo 1 &gt; %3（拔插后恢复原值），或加入 udev 规则 /etc/udev/rules.d/99-latency.rules：
ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, DRIVER==&quot;ftdi_sio&quot;, ATTR{latency_timer}=&quot;1&quot;</source>
        <translation>latency_timer is %1 ms: the adapter holds each reply up to that long, so the line carries about %2 exchanges a second at most. To make it 1 ms, run as root echo 1 &gt; %3 (back to the old value when replugged), or add the udev rule /etc/udev/rules.d/99-latency.rules:
ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, DRIVER==&quot;ftdi_sio&quot;, ATTR{latency_timer}=&quot;1&quot;</translation>
    </message>
    <message>
        <source>%1 无法读取：%2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>请求</source>
        <comment>线路时序：一次请求的长度</comment>
        <translation>Request</translation>
    </message>
    <message numerus="yes">
        <source>查找结束：找到 %n 台设备</source>
        <translation>
            <numerusform>Scan ended: %n device found</numerusform>
            <numerusform>Scan ended: %n devices found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>查找已停止：找到 %n 台设备</source>
        <translation>
            <numerusform>Scan stopped: %n device found</numerusform>
            <numerusform>Scan stopped: %n devices found</numerusform>
        </translation>
    </message>
    <message>
        <source>端口面板不提供此波特率：在此找到的仪表，“使用”无法采用</source>
        <translation>The port panel does not offer this baud rate: Use cannot take an instrument found at it</translation>
    </message>
    <message>
        <source>回声</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>没有：回复之前没有收到请求本身</source>
        <translation>None: the request itself did not come back before the reply</translation>
    </message>
    <message>
        <source>远端</source>
        <translation>Far end</translation>
    </message>
    <message>
        <source>没有发现问题</source>
        <translation>No problem seen</translation>
    </message>
</context>
<context>
    <name>DevicesTexts</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>串口映射</source>
        <translation>Port map</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>制造商</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>厂商:产品号</source>
        <translation>VID:PID</translation>
    </message>
    <message>
        <source>可否打开</source>
        <translation>Can open</translation>
    </message>
    <message>
        <source>映射到</source>
        <translation>Mapped to</translation>
    </message>
    <message>
        <source>可以</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>不可以</source>
        <translation>No</translation>
    </message>
    <message>
        <source>不存在</source>
        <translation>Missing</translation>
    </message>
    <message>
        <source>链接循环</source>
        <translation>Link loop</translation>
    </message>
    <message>
        <source>映射到所选串口</source>
        <translation>Map to selected port</translation>
    </message>
    <message>
        <source>删除映射</source>
        <translation>Remove mapping</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>串口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ports.set 无法完整读取（%1），请先修正或删除该文件，再保存映射</source>
        <translation>ports.set cannot be read in full (%1); mend or delete it before saving the map</translation>
    </message>
    <message>
        <source>ports.set 未能保存：%1</source>
        <translation>ports.set not saved: %1</translation>
    </message>
    <message>
        <source>COM%1: %2（%3）</source>
        <translation>COM%1: %2 (%3)</translation>
    </message>
    <message>
        <source>存在，可以打开</source>
        <translation>present, can be opened</translation>
    </message>
    <message>
        <source>存在，当前用户无权打开</source>
        <translation>present, this user may not open it</translation>
    </message>
    <message>
        <source>存在，但不是串口设备</source>
        <translation>present, but not a serial device</translation>
    </message>
    <message>
        <source>符号链接形成循环，到不了设备</source>
        <translation>symbolic links loop and never reach a device</translation>
    </message>
    <message>
        <source>%1；ports.set 无法完整读取：%2</source>
        <translation>%1; ports.set cannot be read in full: %2</translation>
    </message>
    <message>
        <source>%1：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备</source>
        <translation>%1: no such device. Check the cable, or choose a device for this port under &quot;Port map&quot; in the status bar</translation>
    </message>
    <message>
        <source>%1：符号链接形成循环，到不了设备。请在状态栏的“串口映射”中为该串口重新选择设备</source>
        <translation>%1: symbolic links loop and never reach a device. Choose a device for this port again under &quot;Port map&quot; in the status bar</translation>
    </message>
    <message>
        <source>%1：当前用户无权打开（属主 %2，属组 %3，权限 %4）。%5</source>
        <translation>%1: this user may not open it (owner %2, group %3, mode %4). %5</translation>
    </message>
    <message>
        <source>把当前用户加入 %1 组：sudo usermod -aG %1 %2，然后重新登录</source>
        <translation>Add this user to group %1: sudo usermod -aG %1 %2, then log in again</translation>
    </message>
    <message>
        <source>当前用户已加入 %1 组，但本次登录还未生效：请注销后重新登录</source>
        <translation>This user has joined group %1, but this session does not know it yet: log out and in again</translation>
    </message>
    <message>
        <source>设备属于当前用户，但属主没有读写权限：chmod u+rw %1</source>
        <translation>The device belongs to this user, but the owner may not read and write it: chmod u+rw %1</translation>
    </message>
    <message>
        <source>加入用户组无济于事：请管理员用 udev 规则给该设备一个可读写的组（例如 GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;），再把当前用户加入该组</source>
        <translation>Joining a group will not help: ask an administrator for a udev rule giving the device a group that may read and write it (e.g. GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;), then add this user to that group</translation>
    </message>
    <message>
        <source>权限位已允许当前用户读写，拒绝来自别处：访问控制列表（getfacl 可查）、安全模块，或以 nodev 挂载的文件系统</source>
        <translation>The mode already lets this user read and write; the refusal comes from elsewhere: an access control list (see getfacl), a security module, or a file system mounted nodev</translation>
    </message>
    <message>
        <source>%1：不是串口设备</source>
        <translation>%1: not a serial device</translation>
    </message>
    <message>
        <source>%1：另一个程序正占用该串口</source>
        <translation>%1: another program is using this port</translation>
    </message>
    <message>
        <source>%1：无法打开（%2）</source>
        <translation>%1: cannot be opened (%2)</translation>
    </message>
    <message>
        <source>COM%1 没有对应的设备</source>
        <translation>COM%1 has no device</translation>
    </message>
    <message>
        <source>ports.set 无法完整读取：%1</source>
        <translation>ports.set cannot be read in full: %1</translation>
    </message>
    <message>
        <source>COM%1 的设备已拔出，等待重新连接</source>
        <translation>The device of COM%1 was unplugged; waiting for it</translation>
    </message>
    <message>
        <source>COM%1（%2）已重新连接并打开</source>
        <translation>COM%1 (%2) is back and open</translation>
    </message>
    <message>
        <source>%1：%2正占用该串口，请先关闭它</source>
        <translation>%1: held by %2; close it first</translation>
    </message>
    <message>
        <source>程序 %1（进程号 %2）</source>
        <translation>the program %1 (process %2)</translation>
    </message>
    <message>
        <source>网络线路：</source>
        <translation>Network line:</translation>
    </message>
    <message>
        <source>tcp://主机:端口、rfc2217://主机:端口 或 mbtcp://主机:端口</source>
        <translation>tcp://host:port, rfc2217://host:port or mbtcp://host:port</translation>
    </message>
    <message>
        <source>映射到网络线路</source>
        <translation>Map to network line</translation>
    </message>
    <message>
        <source>串口服务器（RTU 直通 TCP）</source>
        <translation>Serial server (RTU passed through TCP)</translation>
    </message>
    <message>
        <source>串口服务器（RFC 2217，远端设置通信参数）</source>
        <translation>Serial server (RFC 2217, line settings set on the far port)</translation>
    </message>
    <message>
        <source>Modbus TCP 网关（站号作单元号）</source>
        <translation>Modbus TCP gateway (station as unit id)</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>Network</translation>
    </message>
</context>
<context>
    <name>DiagnosticsTexts</name>
    <message>
        <source>正常</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>不完整：收到 %1 字节，应为 %2 字节</source>
        <translation>Short: %1 bytes received, %2 expected</translation>
    </message>
    <message>
        <source>校验错</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>其他站应答：站号 %1</source>
        <translation>Other station replied: %1</translation>
    </message>
    <message>
        <source>其他功能码：%1</source>
        <translation>Other function: %1</translation>
    </message>
    <message>
        <source>异常应答 %1：%2</source>
        <translation>Exception %1: %2</translation>
    </message>
    <message>
        <source>多余字节：收到 %1 字节，应为 %2 字节</source>
        <translation>Extra bytes: %1 received, %2 expected</translation>
    </message>
    <message>
        <source>晚到</source>
        <translation>Late</translation>
    </message>
    <message>
        <source>发送前丢弃的迟到字节：%1 字节</source>
        <translation>Late bytes dropped before sending: %1</translation>
    </message>
    <message>
        <source>非法功能</source>
        <translation>Illegal function</translation>
    </message>
    <message>
        <source>非法数据地址</source>
        <translation>Illegal data address</translation>
    </message>
    <message>
        <source>非法数据值</source>
        <translation>Illegal data value</translation>
    </message>
    <message>
        <source>从站设备故障</source>
        <translation>Server device failure</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Acknowledge</translation>
    </message>
    <message>
        <source>从站设备忙</source>
        <translation>Server device busy</translation>
    </message>
    <message>
        <source>存储奇偶性差错</source>
        <translation>Memory parity error</translation>
    </message>
    <message>
        <source>网关路径不可用</source>
        <translation>Gateway path unavailable</translation>
    </message>
    <message>
        <source>网关目标设备响应失败</source>
        <translation>Gateway target failed to respond</translation>
    </message>
    <message>
        <source>未定义的异常码</source>
        <translation>Unknown exception code</translation>
    </message>
    <message>
        <source>上次应答：%1</source>
        <translation>Last reply: %1</translation>
    </message>
    <message>
        <source>请求 %1</source>
        <translation>Req %1</translation>
    </message>
    <message>
        <source>正常 %1</source>
        <translation>Good %1</translation>
    </message>
    <message>
        <source>无应答 %1</source>
        <translation>No reply %1</translation>
    </message>
    <message>
        <source>校验错 %1</source>
        <translation>CRC %1</translation>
    </message>
    <message>
        <source>异常 %1</source>
        <translation>Exc %1</translation>
    </message>
    <message>
        <source>不完整 %1</source>
        <translation>Short %1</translation>
    </message>
    <message>
        <source>晚到 %1</source>
        <translation>Late %1</translation>
    </message>
    <message>
        <source>其他 %1</source>
        <translation>Other %1</translation>
    </message>
    <message>
        <source>响应 %1 ms</source>
        <translation>Resp %1 ms</translation>
    </message>
    <message>
        <source>响应 - ms</source>
        <translation>Resp - ms</translation>
    </message>
    <message>
        <source>未打开</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>清零</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>通信记录</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>应答在等待时间之后才完整到达，未当作下一个请求的应答</source>
        <translation>Replies completed after the wait, not taken as the next request&apos;s reply</translation>
    </message>
    <message>
        <source>其他站应答、其他功能码或多余字节的应答</source>
        <translation>Replies from another station, with another function or with extra bytes</translation>
    </message>
    <message>
        <source>无应答的请求。发送前丢弃的迟到字节：%1 次，共 %2 字节</source>
        <translation>Requests without a reply. Late bytes dropped before sending: %1 times, %2 bytes</translation>
    </message>
    <message>
        <source>上次正常应答：从请求最后一个字节发出到应答最后一个字节到达；到第一个字节 %1 ms</source>
        <translation>Last good reply: from the request&apos;s last byte out to the reply&apos;s last byte in; to the first byte %1 ms</translation>
    </message>
    <message>
        <source>发</source>
        <translation>Tx</translation>
    </message>
    <message>
        <source>收</source>
        <translation>Rx</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Dir</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>Len</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>响应 (ms)</source>
        <translation>Resp (ms)</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>只看错误</source>
        <translation>Errors only</translation>
    </message>
    <message>
        <source>复制所选行</source>
        <translation>Copy rows</translation>
    </message>
    <message>
        <source>保存 CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>按站号统计</source>
        <translation>By station</translation>
    </message>
    <message>
        <source>%1 帧（最多保留 %2 帧）</source>
        <translation>%1 frames (at most %2 kept)</translation>
    </message>
    <message>
        <source>保存通信记录</source>
        <translation>Save traffic log</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>通信记录未能保存到 %1：%2</source>
        <translation>Traffic log not saved to %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1 行到 %2</source>
        <translation>Saved %1 rows to %2</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>异常</source>
        <translation>Exceptions</translation>
    </message>
    <message>
        <source>平均响应 (ms)</source>
        <translation>Mean resp (ms)</translation>
    </message>
    <message>
        <source>最长响应 (ms)</source>
        <translation>Max resp (ms)</translation>
    </message>
    <message>
        <source>异常应答 02：非法数据地址</source>
        <translation>Exception 02: Illegal data address</translation>
    </message>
    <message>
        <source>%1（线路回送请求，已滤除）</source>
        <translation>%1 (the line echoes each request; echo dropped)</translation>
    </message>
</context>
<context>
    <name>FilesTexts</name>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>没有写入权限或文件夹只读</source>
        <translation>no write permission or a read-only folder</translation>
    </message>
    <message>
        <source>文件夹不存在，也无法创建</source>
        <translation>the folder is missing and cannot be made</translation>
    </message>
    <message>
        <source>文件夹已不存在</source>
        <translation>the folder is gone</translation>
    </message>
    <message>
        <source>路径是一个文件夹</source>
        <translation>the path is a folder</translation>
    </message>
    <message>
        <source>路径是一个链接，它指向的位置不存在</source>
        <translation>the path is a link to nothing</translation>
    </message>
    <message>
        <source>系统错误：%1</source>
        <translation>system error: %1</translation>
    </message>
    <message>
        <source>%1 存有密钥或密码，但其他用户也能读写它，因此不予使用。请执行以下命令，只让文件的所有者访问它：%2</source>
        <translation>%1 holds a secret but other users may read or write it, so it is not used. Make it its owner&apos;s only with: %2</translation>
    </message>
</context>
<context>
    <name>FolderTexts</name>
    <message>
        <source>命令行参数 --folder 后面缺少文件夹。</source>
        <translation>The option --folder needs a folder.</translation>
    </message>
    <message>
        <source>命令行参数 --folder 只能给一次。</source>
        <translation>The option --folder may be given once only.</translation>
    </message>
    <message>
        <source>不认识的命令行参数：%1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>命令行参数 --lang 后面缺少语言（en 或 zh）。</source>
        <translation>The option --lang needs a language (en or zh).</translation>
    </message>
    <message>
        <source>命令行参数 --lang 只能给一次。</source>
        <translation>The option --lang may be given once only.</translation>
    </message>
    <message>
        <source>命令行参数 --lang 只能是 en 或 zh，不能是 %1。</source>
        <translation>The option --lang takes en or zh, not %1.</translation>
    </message>
    <message>
        <source>lang.set 中的“%1”不是语言，只能是 en 或 zh；界面仍用中文。</source>
        <translation>lang.set holds &quot;%1&quot;, not a language: only en or zh; the console stays Chinese.</translation>
    </message>
    <message>
        <source>lang.set 无法读取（%1）；界面仍用中文。</source>
        <translation>lang.set cannot be read (%1); the console stays Chinese.</translation>
    </message>
    <message>
        <source>--folder 指定的文件夹不存在：%1</source>
        <translation>The folder given with --folder does not exist: %1</translation>
    </message>
    <message>
        <source>--folder 指定的不是文件夹：%1</source>
        <translation>What --folder gives is not a folder: %1</translation>
    </message>
    <message>
        <source>--folder 指定的文件夹不能写入：%1</source>
        <translation>The folder given with --folder cannot be written: %1</translation>
    </message>
    <message>
        <source>无法创建存放设置文件的文件夹：%1
请检查权限，或用 --folder 指定另一个文件夹。</source>
        <translation>The folder for the settings files cannot be made: %1
Check its permissions, or give another folder with --folder.</translation>
    </message>
    <message>
        <source>存放设置文件的文件夹不能写入：%1
请检查权限，或用 --folder 指定另一个文件夹。</source>
        <translation>The folder for the settings files cannot be written: %1
Check its permissions, or give another folder with --folder.</translation>
    </message>
    <message>
        <source>无法写入默认设置文件 %1：%2</source>
        <translation>The default settings file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>用法：vx2810-console [--folder 文件夹] [--lang en|zh] [--verify-history 文件 [--key 密钥文件] [--head 链头文件]]</source>
        <translation>Usage: vx2810-console [--folder FOLDER] [--lang en|zh] [--verify-history FILE [--key KEYFILE] [--head HEADFILE]]</translation>
    </message>
</context>
<context>
    <name>HistoryTexts</name>
    <message>
        <source>已核对</source>
        <translation>Verified</translation>
    </message>
    <message>
        <source>不一致</source>
        <translation>Mismatch</translation>
    </message>
    <message>
        <source>未核对</source>
        <translation>Unverified</translation>
    </message>
    <message>
        <source>参数历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>参数历史 %1 暂时无法写入（%2）。对仪器的写入照常进行；新的记录先保存在内存中，文件可写后自动补写。文件中已有的记录不会改动。</source>
        <translation>The parameter history %1 cannot be written for now (%2). Writes to the instrument go on; new rows are kept in memory and written once the file can be written. Rows already in the file are not changed.</translation>
    </message>
    <message>
        <source>参数历史已恢复写入，内存中的 %1 条记录已补写。</source>
        <translation>The parameter history can be written again; the %1 rows kept in memory are written.</translation>
    </message>
    <message>
        <source>文件或文件夹只读</source>
        <translation>the file or folder is read-only</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>文件被其他程序锁定</source>
        <translation>another program locks the file</translation>
    </message>
    <message>
        <source>文件已损坏或不是参数历史数据库</source>
        <translation>the file is damaged or not a parameter history</translation>
    </message>
    <message>
        <source>文件来自更新版本的程序（结构版本 %1，本程序只认识到 %2）</source>
        <translation>the file comes from a newer program (layout %1, this one knows up to %2)</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>第 %1 行的内容无法识别（%2）</source>
        <translation>row %1 cannot be read (%2)</translation>
    </message>
    <message>
        <source>打开每次写入通道参数的记录：写入前、写入值、读回值和核对结果</source>
        <translation>Open the record of every parameter write: before, written, read back and the check</translation>
    </message>
    <message>
        <source>参数历史暂时无法写入，内存中有 %1 条记录等待补写</source>
        <translation>The parameter history cannot be written for now; %1 rows wait in memory</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>通道1</source>
        <translation>Ch 1</translation>
    </message>
    <message>
        <source>通道2</source>
        <translation>Ch 2</translation>
    </message>
    <message>
        <source>通道3</source>
        <translation>Ch 3</translation>
    </message>
    <message>
        <source>通道4</source>
        <translation>Ch 4</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>到</source>
        <translation>To</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>校准报告</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>%1 条记录</source>
        <translation>%1 rows</translation>
    </message>
    <message>
        <source>导出参数历史</source>
        <translation>Export parameter history</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>保存校准报告</source>
        <translation>Save calibration report</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>无法写入 %1（%2）。</source>
        <translation>%1 cannot be written (%2).</translation>
    </message>
    <message>
        <source>参数历史 %1 无法读取（%2）。</source>
        <translation>The parameter history %1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>所选范围内没有写入记录，无法生成校准报告。</source>
        <translation>No writes in the chosen range: there is no report to make.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>核对</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>列数</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>登录名</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>登录结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>%1 写入前</source>
        <translation>%1 before</translation>
    </message>
    <message>
        <source>%1 写入值</source>
        <translation>%1 written</translation>
    </message>
    <message>
        <source>%1 读回值</source>
        <translation>%1 read back</translation>
    </message>
    <message>
        <source>工作台</source>
        <translation>Bench</translation>
    </message>
    <message>
        <source>生成时间</source>
        <translation>Made</translation>
    </message>
    <message>
        <source>时间范围</source>
        <translation>Span</translation>
    </message>
    <message>
        <source>每个通道的最后一次写入</source>
        <translation>Last write of each channel</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>写入前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>写入值</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>读回值</source>
        <translation>Read back</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>审核人签字：</source>
        <translation>Reviewed by:</translation>
    </message>
    <message>
        <source>%1：哈希链在%2第 %3 行断开（该行或其前一行被改动、插入或删除）</source>
        <translation>%1: hash chain broken in %2 at row %3 (that row or the one before was changed, inserted or deleted)</translation>
    </message>
    <message>
        <source>%1：无法检查（%2）</source>
        <translation>%1: cannot be checked (%2)</translation>
    </message>
    <message>
        <source>写入记录</source>
        <translation>writes</translation>
    </message>
    <message>
        <source>登录记录</source>
        <translation>logins</translation>
    </message>
    <message>
        <source>命令行参数 --verify-history 后面缺少文件。</source>
        <translation>The option --verify-history needs a file.</translation>
    </message>
    <message>
        <source>命令行参数 --verify-history 只能给一次。</source>
        <translation>The option --verify-history may be given once only.</translation>
    </message>
    <message>
        <source>报告无法排成 PDF</source>
        <translation>the report cannot be laid out as a PDF</translation>
    </message>
    <message>
        <source>报警通道</source>
        <translation>Alarm channel</translation>
    </message>
    <message>
        <source>报警内容</source>
        <translation>Alarm text</translation>
    </message>
    <message>
        <source>报警记录</source>
        <translation>alarms</translation>
    </message>
    <message>
        <source>数据库错误（代码 %1）</source>
        <translation>database error (code %1)</translation>
    </message>
    <message>
        <source>校准证书</source>
        <translation>Calibration certificate</translation>
    </message>
    <message>
        <source>证书编号（报告记录）</source>
        <translation>Certificate number (report row)</translation>
    </message>
    <message>
        <source>软件及版本</source>
        <translation>Software and version</translation>
    </message>
    <message>
        <source>出具人</source>
        <translation>Issued by</translation>
    </message>
    <message>
        <source>仪表</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>站号 %1，端口 %2，适配器 %3</source>
        <translation>station %1, port %2, adapter %3</translation>
    </message>
    <message>
        <source>允许范围</source>
        <translation>Allowed range</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>any</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>fail</translation>
    </message>
    <message>
        <source>%1（系数 %2）</source>
        <translation>%1 (factor %2)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>temperature</translation>
    </message>
    <message>
        <source>湿度</source>
        <translation>humidity</translation>
    </message>
    <message>
        <source>参数历史的链头</source>
        <translation>Head of the parameter history</translation>
    </message>
    <message>
        <source>以下几行可存为文件，用 vx2810-console --verify-history history.db --head 文件 核对参数历史：</source>
        <translation>Saved as a file, the lines below check the parameter history with vx2810-console --verify-history history.db --head FILE:</translation>
    </message>
    <message>
        <source>参考标准</source>
        <translation>Reference standard</translation>
    </message>
    <message>
        <source>请填写参考标准的名称或编号（一行，最多 200 个字符，前后不留空格）。</source>
        <translation>Enter the reference standard&apos;s name or number (one line, at most 200 characters, no blanks around it).</translation>
    </message>
    <message>
        <source>请填写参考标准的校准有效期。</source>
        <translation>Enter the date the reference standard&apos;s calibration is due.</translation>
    </message>
    <message>
        <source>参考标准的校准已于 %1 到期，不能用来出具证书。</source>
        <translation>The reference standard&apos;s calibration was due on %1: it cannot stand on a certificate.</translation>
    </message>
    <message>
        <source>证书未生成：参数历史无法记下这份证书（%1）。</source>
        <translation>No certificate made: the parameter history cannot record it (%1).</translation>
    </message>
    <message>
        <source>操作员签字：</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>%1：哈希链完好，共 %2 行</source>
        <translation>%1: hash chain intact, %2 rows</translation>
    </message>
    <message>
        <source>  %1：%2 行，最后一行 %3，链值 %4</source>
        <translation>  %1: %2 rows, last row %3, chain value %4</translation>
    </message>
    <message>
        <source>迁移记录</source>
        <translation>migrations</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>reports</translation>
    </message>
    <message>
        <source>参考标准的校准有效期至</source>
        <translation>Reference standard calibration due</translation>
    </message>
    <message>
        <source>报告所依据的记录</source>
        <translation>Rows reported</translation>
    </message>
    <message>
        <source>结构版本</source>
        <translation>schema versions</translation>
    </message>
    <message>
        <source>参数历史的密钥无法取得</source>
        <translation>the parameter history&apos;s key cannot be had</translation>
    </message>
    <message>
        <source>该位置是一个文件夹，不是文件</source>
        <translation>a folder stands where the file should be</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>文件中没有参数历史</source>
        <translation>the file holds no parameter history</translation>
    </message>
    <message>
        <source>%1表已不存在</source>
        <translation>the table of %1 is gone</translation>
    </message>
    <message>
        <source>旧文件的%1表已不存在，文件未迁移，原样保留</source>
        <translation>the older file&apos;s table of %1 is gone; the file is not migrated and stays as it is</translation>
    </message>
    <message>
        <source>旧文件的哈希链在%1第 %2 行断开，文件未迁移，原样保留</source>
        <translation>the older file&apos;s hash chain is broken in %1 at row %2; the file is not migrated and stays as it is</translation>
    </message>
    <message>
        <source>链头文件 %1 不存在：文件末尾的记录是否被删去已无法核对，文件不再写入</source>
        <translation>the head file %1 is missing: rows cut off the end can no longer be found, so the file is not written on</translation>
    </message>
    <message>
        <source>链头文件 %1 无法识别（%2），文件不再写入</source>
        <translation>the head file %1 cannot be read (%2), so the file is not written on</translation>
    </message>
    <message>
        <source>链头文件 %1 不是用本机的密钥生成的，文件不再写入</source>
        <translation>the head file %1 was not made with this computer&apos;s key, so the file is not written on</translation>
    </message>
    <message>
        <source>%1比链头文件 %2 记下的少，末尾的记录被删去，文件不再写入</source>
        <translation>%1 hold fewer rows than the head file %2 names: rows were cut off the end, so the file is not written on</translation>
    </message>
    <message>
        <source>内容过长，不是链头</source>
        <translation>too long to be a head</translation>
    </message>
    <message>
        <source>第一行不是 history-head 1</source>
        <translation>the first line is not history-head 1</translation>
    </message>
    <message>
        <source>应有 %1 行</source>
        <translation>it must have %1 lines</translation>
    </message>
    <message>
        <source>第 %1 行应为：%2 最后一行 行数 链值</source>
        <translation>line %1 must be: %2 LAST-ROW ROWS CHAIN-VALUE</translation>
    </message>
    <message>
        <source>%1 的行号或行数不对</source>
        <translation>the last row or the rows of %1 are wrong</translation>
    </message>
    <message>
        <source>%1 的链值不是 64 位十六进制数</source>
        <translation>the chain value of %1 is not 64 hex digits</translation>
    </message>
    <message>
        <source>最后一行应为：mac 和 64 位十六进制数</source>
        <translation>the last line must be: mac and 64 hex digits</translation>
    </message>
    <message>
        <source>无法连接系统的密钥存储</source>
        <translation>the system&apos;s secret storage cannot be reached</translation>
    </message>
    <message>
        <source>密钥存储中没有参数历史的密钥</source>
        <translation>the secret storage holds no key of the parameter history</translation>
    </message>
    <message>
        <source>密钥存储中的参数历史密钥已损坏</source>
        <translation>the parameter history&apos;s key in the secret storage is damaged</translation>
    </message>
    <message>
        <source>新密钥无法存入密钥存储（%1）</source>
        <translation>a new key cannot be stored in the secret storage (%1)</translation>
    </message>
    <message>
        <source>密钥文件 %1 是一个文件夹</source>
        <translation>the key file %1 is a folder</translation>
    </message>
    <message>
        <source>密钥文件 %1 不存在</source>
        <translation>the key file %1 does not exist</translation>
    </message>
    <message>
        <source>密钥文件 %1 无法写入（%2）</source>
        <translation>the key file %1 cannot be written (%2)</translation>
    </message>
    <message>
        <source>密钥文件 %1 无法读取（%2）</source>
        <translation>the key file %1 cannot be read (%2)</translation>
    </message>
    <message>
        <source>密钥文件 %1 的内容不是密钥</source>
        <translation>the key file %1 holds no key</translation>
    </message>
    <message>
        <source>%1：%2表已不存在（被删除）</source>
        <translation>%1: the table of %2 is gone (dropped)</translation>
    </message>
    <message>
        <source>%1：链头文件 %2 不存在，末尾被删去的记录无法发现；请用 --head 给出别处保存的链头</source>
        <translation>%1: the head file %2 is missing, so rows cut off the end cannot be found; give a head kept elsewhere with --head</translation>
    </message>
    <message>
        <source>%1：链头无法识别（%2）</source>
        <translation>%1: the head cannot be read (%2)</translation>
    </message>
    <message>
        <source>%1：链头的校验值不符，链头被改动或来自别的密钥</source>
        <translation>%1: the head&apos;s mac does not hold: the head was changed or made with another key</translation>
    </message>
    <message>
        <source>%1：%2已被清空（链头记有 %3 行）</source>
        <translation>%1: the %2 were emptied (the head names %3 rows)</translation>
    </message>
    <message>
        <source>%1：%2末尾的记录被删去（链头记有 %3 行，文件中有 %4 行）</source>
        <translation>%1: rows were cut off the end of the %2 (the head names %3 rows, the file holds %4)</translation>
    </message>
    <message>
        <source>  结构版本 %1 于 %3 迁移到 %2</source>
        <translation>  migrated from schema %1 to %2 on %3</translation>
    </message>
    <message>
        <source>  文件为旧的结构版本 %1：哈希链未加密钥，也没有链头，末尾被删去的记录无法发现</source>
        <translation>  the file is of the older schema %1: its hash chain has no key and no head, so rows cut off the end cannot be found</translation>
    </message>
    <message>
        <source>  只核对了哈希链的形式，未能核对真实性：%1</source>
        <translation>  only the hash chain&apos;s form was checked, not its authenticity: %1</translation>
    </message>
    <message>
        <source>命令行参数 --key 后面缺少密钥文件。</source>
        <translation>The option --key needs a key file.</translation>
    </message>
    <message>
        <source>命令行参数 --head 后面缺少链头文件。</source>
        <translation>The option --head needs a head file.</translation>
    </message>
    <message>
        <source>链头文件 %1 无法读取。</source>
        <translation>The head file %1 cannot be read.</translation>
    </message>
    <message>
        <source>命令行参数 %1 只能给一次。</source>
        <translation>The option %1 may be given once only.</translation>
    </message>
    <message>
        <source>%1中链头文件 %2 记下的那一行已被改动，文件不再写入</source>
        <translation>the row of the %1 that the head file %2 names was changed, so the file is not written on</translation>
    </message>
    <message>
        <source>%1：%2中链头记下的那一行的链值与链头不符（行被改动，链值被重算）</source>
        <translation>%1: in the %2, the row the head names no longer has the head&apos;s chain value (the row was changed and its chain value made again)</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>应答为 VX2810-4</source>
        <translation>answered as VX2810-4</translation>
    </message>
    <message>
        <source>应答不是本型号</source>
        <translation>did not answer as this model</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>not known</translation>
    </message>
    <message>
        <source>型号判断</source>
        <translation>what answered</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>用户名不能为空!</source>
        <translation>User name may not be empty!</translation>
    </message>
    <message>
        <source>用户名或密码错误!</source>
        <translation>Wrong user name or password!</translation>
    </message>
    <message>
        <source>系统出错提示</source>
        <translation>System error</translation>
    </message>
    <message>
        <source> 登录失败，请检查您是否有此权限或与系统管理员联系！</source>
        <translation> Login failed; check that you may log in, or ask the administrator!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>LoginTexts</name>
    <message>
        <source>无法创建：无法生成初始账户的密码散列</source>
        <translation>cannot be made: the first account&apos;s password hash cannot be made</translation>
    </message>
    <message>
        <source>账户超过 %1 个，最后 %2 个账户未被使用</source>
        <translation>more than %1 accounts; the last %2 are not used</translation>
    </message>
    <message>
        <source>第 %1 行的密码散列所需的内存或计算次数超过上限，该记录已跳过</source>
        <translation>the password hash of line %1 asks for more memory or passes than allowed; the record is skipped</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>密码未能记住：%1
下次登录时请重新输入密码。</source>
        <translation>The password was not remembered: %1
Type it again at the next login.</translation>
    </message>
    <message>
        <source>密码保管服务报告了错误 %1</source>
        <translation>the secret storage reported error %1</translation>
    </message>
    <message>
        <source>密码已交给密码保管服务，但 startlogin.set 中的明文密码未能清除：%1</source>
        <translation>The password is in the secret storage, but its copy in clear in startlogin.set could not be removed: %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>数据长度</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>定时(ms)</source>
        <translation>Period(ms)</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>功能号</source>
        <translation>Func</translation>
    </message>
    <message>
        <source>起始地址</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>电压系数范围为2000-20000，对应系数为0.2-2，您设置的系数不在范围内</source>
        <translation>The voltage factor must be 2000-20000 (factor 0.2-2); yours is out of range</translation>
    </message>
    <message>
        <source>电压系数范围为0-1000，  您设置的参数不在范围内</source>
        <translation>The voltage value must be 0-1000; yours is out of range</translation>
    </message>
    <message>
        <source>电压系数范围为0-2000，  您设置的参数不在范围内</source>
        <translation>The voltage value must be 0-2000; yours is out of range</translation>
    </message>
    <message>
        <source>电压系数范围为0-60000，  您设置的参数不在范围内</source>
        <translation>The voltage value must be 0-60000; yours is out of range</translation>
    </message>
    <message>
        <source>电压校正系数</source>
        <translation>V factor</translation>
    </message>
    <message>
        <source>电压校准值</source>
        <translation>V calib</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation>V min</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation>V max</translation>
    </message>
    <message>
        <source>显示最小值</source>
        <translation>Disp min</translation>
    </message>
    <message>
        <source>显示最大值</source>
        <translation>Disp max</translation>
    </message>
    <message>
        <source>显示单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>VX2810-4多功能电压采集仪-Halvorix</source>
        <translation>VX2810-4 Multi-function Voltage Acquisition - Halvorix</translation>
    </message>
    <message>
        <source>MODBUS-RTU设置</source>
        <translation>MODBUS-RTU</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>Link status</translation>
    </message>
    <message>
        <source>采集状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation>CH %1</translation>
    </message>
    <message>
        <source>数据实时采集操作</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>一键读取所有记录</source>
        <translation>Read all records</translation>
    </message>
    <message>
        <source>VX2810-4 多功能电压采集仪配套软件：四通道电压的实时采集与参数设置。</source>
        <translation>VX2810-4 multi-function voltage acquisition software: live readings and parameters of four voltage channels.</translation>
    </message>
    <message>
        <source>网址：http://www.halvorix.example.com</source>
        <translation>Web: http://www.halvorix.example.com</translation>
    </message>
    <message>
        <source>电话：（请咨询当地经销商）</source>
        <translation>Phone: (ask your local dealer)</translation>
    </message>
    <message>
        <source>命令状态</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>发送命令</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>接收命令</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>实时采集</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>仪器设置</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>当前操作通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>值范围：1-60000</source>
        <translation>Range: 1-60000</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>读所有参数</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>所有通道设置成与通道1相同</source>
        <translation>Set all channels as channel 1</translation>
    </message>
    <message>
        <source>写入所有参数</source>
        <translation>Write all</translation>
    </message>
    <message>
        <source>参数读取与写入</source>
        <translation>Read and write parameters</translation>
    </message>
    <message>
        <source>0-温度      1-湿度        2-lux         3-ppm         4-V           5-mA</source>
        <translation>0-Temp      1-Humid       2-lux         3-ppm         4-V           5-mA</translation>
    </message>
</context>
<context>
    <name>ParameterTexts</name>
    <message>
        <source>未发送读参数命令。</source>
        <translation>The read command was not sent.</translation>
    </message>
    <message>
        <source>未发送写参数命令。</source>
        <translation>The write command was not sent.</translation>
    </message>
    <message>
        <source>不是数字</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>%1 不能存为0-65535的寄存器值</source>
        <translation>%1 does not fit a register (0-65535)</translation>
    </message>
    <message>
        <source>通道%1 的 %2：%3</source>
        <translation>Channel %1, %2: %3</translation>
    </message>
    <message>
        <source>写入所有参数未完成：通道 %1 的参数未写入（串口未打开或参数有误）。</source>
        <translation>Write all did not finish: channel %1 was not written (port closed or a bad value).</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>已核对</source>
        <translation>Verified</translation>
    </message>
    <message>
        <source>不一致：通道%1 %2</source>
        <translation>Mismatch: channel %1 %2</translation>
    </message>
    <message>
        <source>未核对：%1</source>
        <translation>Unverified: %1</translation>
    </message>
    <message>
        <source>通道%1 最后一次写入参数后的读回核对，%2</source>
        <translation>Channel %1, check after the last write: %2</translation>
    </message>
    <message>
        <source>读回命令未发出，串口未打开</source>
        <translation>the read-back was not sent, the port is closed</translation>
    </message>
    <message>
        <source>程序退出，读回未完成</source>
        <translation>the program ended before the read-back</translation>
    </message>
    <message>
        <source>通道%1 写入后读回的参数与写入的不一致：
%2</source>
        <translation>Channel %1 read back other values than written:
%2</translation>
    </message>
    <message>
        <source>%1：写入 %2，读回 %3</source>
        <translation>%1: wrote %2, read %3</translation>
    </message>
</context>
<context>
    <name>PasswdTexts</name>
    <message>
        <source>用法：vx2810-passwd [--append LOGIN_SET] NAME
读入密码（在终端上输入两次，否则从标准输入读一行），生成用户 NAME 的 login.set 记录，密码以散列保存。
给出 --append 时把记录追加到 LOGIN_SET（不存在时新建），否则打印记录，例如：
  vx2810-passwd --append ~/.local/share/vx2810-console/login.set operator
</source>
        <translation>Usage: vx2810-passwd [--append LOGIN_SET] NAME
Reads a password (twice on a terminal, else one line from standard input) and makes the login.set record of user NAME, the password kept as a hash.
With --append the record is added to LOGIN_SET (made if missing), else printed, e.g.:
  vx2810-passwd --append ~/.local/share/vx2810-console/login.set operator
</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>再输入一次密码：</source>
        <translation>Password again: </translation>
    </message>
    <message>
        <source>vx2810-passwd：%1
</source>
        <translation>vx2810-passwd: %1
</translation>
    </message>
    <message>
        <source>用户名为空</source>
        <translation>the user name is empty</translation>
    </message>
    <message>
        <source>用户名含有双引号或换行，login.set 无法保存</source>
        <translation>the user name holds a double quote or a line break, which login.set cannot keep</translation>
    </message>
    <message>
        <source>没有输入密码</source>
        <translation>no password was typed</translation>
    </message>
    <message>
        <source>两次输入的密码不同</source>
        <translation>the two passwords differ</translation>
    </message>
    <message>
        <source>密码为空</source>
        <translation>the password is empty</translation>
    </message>
    <message>
        <source>密码含有双引号或换行</source>
        <translation>the password holds a double quote or a line break</translation>
    </message>
    <message>
        <source>无法生成密码散列</source>
        <translation>the password hash cannot be made</translation>
    </message>
</context>
<context>
    <name>PortTexts</name>
    <message>
        <source>串口号 COM%1：%2</source>
        <translation>Port COM%1: %2</translation>
    </message>
    <message>
        <source>通信参数 %1：%2</source>
        <translation>Line settings %1: %2</translation>
    </message>
    <message>
        <source>串口设置未能保存到 comm.set，下次启动仍用原来的设置。
%1</source>
        <translation>The port settings were not saved to comm.set; the next start uses the old ones.
%1</translation>
    </message>
</context>
<context>
    <name>RecordingTexts</name>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>按下时，每次采集的读数写入 records 文件夹中的 CSV 文件</source>
        <translation>While down, every reading goes to a CSV file in the records folder</translation>
    </message>
    <message>
        <source>正在记录到 %1</source>
        <translation>Recording to %1</translation>
    </message>
    <message>
        <source>趋势</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>打开四个通道读数随时间变化的曲线</source>
        <translation>Open the curves of the four channels over time</translation>
    </message>
    <message>
        <source>记录已停止：文件 %1 无法写入（%2）。之前写入的读数都已保存。</source>
        <translation>Recording stopped: %1 cannot be written (%2). The readings written before are all kept.</translation>
    </message>
    <message>
        <source>文件已被删除或移走</source>
        <translation>the file was deleted or moved</translation>
    </message>
    <message>
        <source>磁盘写入太慢，待写的读数已满</source>
        <translation>the disk is too slow; the readings waiting to be written filled up</translation>
    </message>
    <message>
        <source>通道1</source>
        <translation>Ch 1</translation>
    </message>
    <message>
        <source>通道2</source>
        <translation>Ch 2</translation>
    </message>
    <message>
        <source>通道3</source>
        <translation>Ch 3</translation>
    </message>
    <message>
        <source>通道4</source>
        <translation>Ch 4</translation>
    </message>
    <message>
        <source>时间范围</source>
        <translation>Span</translation>
    </message>
    <message>
        <source>1 分钟</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>10 分钟</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>1 小时</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>自动纵坐标</source>
        <translation>Auto scale</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>High</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>保存趋势图片</source>
        <translation>Save trend picture</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>读数</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>指针处：无读数</source>
        <translation>At pointer: no reading</translation>
    </message>
    <message>
        <source>指针处 %1  %2</source>
        <translation>At pointer %1  %2</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>已暂停：曲线停在暂停时，读数照常保存</source>
        <translation>Paused: the curves stand still, readings are still kept</translation>
    </message>
    <message>
        <source>打开…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>打开本程序记录的读数文件（records/readings-*.csv），在另一个趋势窗口中查看</source>
        <translation>Open a readings file this program recorded (records/readings-*.csv) in another trend window</translation>
    </message>
    <message>
        <source>打开读数记录</source>
        <translation>Open readings</translation>
    </message>
    <message>
        <source>读数记录 (readings-*.csv);;CSV 文件 (*.csv);;所有文件 (*)</source>
        <translation>Readings (readings-*.csv);;CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>趋势 - %1</source>
        <translation>Trend - %1</translation>
    </message>
    <message>
        <source>正在读取 %1</source>
        <translation>Reading %1</translation>
    </message>
    <message>
        <source>%1 无法作为读数记录打开：%2</source>
        <translation>%1 cannot be opened as readings: %2</translation>
    </message>
    <message>
        <source>无法读取（%1）</source>
        <translation>cannot be read (%1)</translation>
    </message>
    <message>
        <source>第 1 行不是读数记录的表头（应为 time,ch1,ch2,ch3,ch4,raw1,…,response_ms）</source>
        <translation>line 1 is not the header of a readings file (time,ch1,ch2,ch3,ch4,raw1,…,response_ms)</translation>
    </message>
    <message>
        <source>第 1 行的列与读数记录不同：%1</source>
        <translation>the columns of line 1 are not those of readings: %1</translation>
    </message>
    <message>
        <source>第 %1 行含有不是 UTF-8 文字的字节</source>
        <translation>line %1 holds bytes that are not UTF-8 text</translation>
    </message>
    <message>
        <source>第 %1 行含有空字符，不是文本</source>
        <translation>line %1 holds a NUL and is not text</translation>
    </message>
    <message>
        <source>第 %1 行超过 %2 字节</source>
        <translation>line %1 is longer than %2 bytes</translation>
    </message>
    <message>
        <source>第 %1 行有 %2 列，读数记录每行 12 列</source>
        <translation>line %1 has %2 columns; readings have 12</translation>
    </message>
    <message>
        <source>第 %1 行的引号不成对</source>
        <translation>the quotes of line %1 do not pair</translation>
    </message>
    <message>
        <source>第 %1 行 %2 列无法读取：“%3”</source>
        <translation>line %1, column %2 cannot be read: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>第 %1 行 %2 列与原始值 %3 不符</source>
        <translation>line %1, column %2 does not match the raw value %3</translation>
    </message>
    <message>
        <source>第 %1 行：时间倒退已超过 %2 次，不像是一份记录</source>
        <translation>line %1: time went back more than %2 times; this is not a recording</translation>
    </message>
    <message>
        <source>第 %1 行 %2 列有读数，原始值却是空的</source>
        <translation>line %1, column %2 has a reading but no raw value</translation>
    </message>
    <message>
        <source>第 %1 行（最后一行）不完整，多半是记录时程序被中断，已略过</source>
        <translation>line %1 (the last) is incomplete, likely cut off while recording; skipped</translation>
    </message>
    <message>
        <source>文件中没有读数</source>
        <translation>the file holds no readings</translation>
    </message>
    <message>
        <source>趋势图片无法保存到 %1：%2。</source>
        <translation>The trend picture cannot be saved to %1: %2.</translation>
    </message>
    <message>
        <source>曲线无法转成 PNG 图片</source>
        <translation>the curves cannot be made into a PNG picture</translation>
    </message>
</context>
<context>
    <name>SettingsTexts</name>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>第 %1 个字段之前文件已结束</source>
        <translation>the file ends before field %1</translation>
    </message>
    <message>
        <source>第 %1 行是空行</source>
        <translation>line %1 is empty</translation>
    </message>
    <message>
        <source>第 %2 行第 %1 个字段缺少右引号</source>
        <translation>field %1 of line %2 lacks its closing quote</translation>
    </message>
    <message>
        <source>第 %2 行第 %1 个字段的右引号后还有文字</source>
        <translation>field %1 of line %2 has text after its closing quote</translation>
    </message>
    <message>
        <source>第 %2 行第 %1 个字段中有多余的双引号</source>
        <translation>field %1 of line %2 holds a stray double quote</translation>
    </message>
    <message>
        <source>只有 %1 个字段，应有 %2 个</source>
        <translation>only %1 fields, %2 expected</translation>
    </message>
    <message>
        <source>字段多于 %1 个</source>
        <translation>more than %1 fields</translation>
    </message>
    <message>
        <source>缺少第 %1 个字段</source>
        <translation>field %1 is missing</translation>
    </message>
    <message>
        <source>这一行超过 %1 字节</source>
        <translation>the line is longer than %1 bytes</translation>
    </message>
    <message>
        <source>含有空字符（NUL）</source>
        <translation>holds a NUL character</translation>
    </message>
    <message>
        <source>第 %1 个字段不是整数：“%2”</source>
        <translation>field %1 is not a whole number: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>第 %1 个字段超出 %2 位整数的范围：%3</source>
        <translation>field %1 is outside the %2-bit range: %3</translation>
    </message>
    <message>
        <source>第 %1 个字段含有双引号或换行，本文件无法保存</source>
        <translation>field %1 holds a double quote or a line break, which this file cannot keep</translation>
    </message>
    <message>
        <source>第 %1 条记录：%2</source>
        <translation>record %1: %2</translation>
    </message>
    <message>
        <source>记录中有系统编码无法保存的字符</source>
        <translation>the record holds characters the system encoding cannot keep</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>无法读取：%1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>文件过大（%1 字节），不是设置文件</source>
        <translation>too large (%1 bytes) for a settings file</translation>
    </message>
    <message>
        <source>文件过大，不是设置文件</source>
        <translation>too large for a settings file</translation>
    </message>
    <message>
        <source>含有不是系统编码文字的字节</source>
        <translation>holds bytes that are not text in the system encoding</translation>
    </message>
    <message>
        <source>无法写入：%1</source>
        <translation>cannot be written: %1</translation>
    </message>
    <message>
        <source>同名的不是普通文件</source>
        <translation>what has that name is not an ordinary file</translation>
    </message>
    <message>
        <source>无法写入：同名的不是普通文件</source>
        <translation>cannot be written: what has that name is not an ordinary file</translation>
    </message>
    <message>
        <source>第 %1 行的记录无法读取，已跳过（%2）</source>
        <translation>the record of line %1 cannot be read and is skipped (%2)</translation>
    </message>
    <message>
        <source>另有 %1 条记录无法读取，也已跳过</source>
        <translation>%1 more records cannot be read and are skipped too</translation>
    </message>
    <message>
        <source>无法写入：%1（%2）</source>
        <translation>cannot be written: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>SparkplugTexts</name>
    <message>
        <source>format=sparkplug 需要 group=（Sparkplug 的组名），发布已关闭</source>
        <translation>format=sparkplug needs group= (the Sparkplug group name); publishing is off</translation>
    </message>
    <message>
        <source>group 不能为空，也不能含空格、/、+ 或 #</source>
        <translation>group must not be empty or contain a space, /, + or #</translation>
    </message>
    <message>
        <source>primary_host 不能含空格、/、+ 或 #</source>
        <translation>primary_host must not contain a space, /, + or #</translation>
    </message>
    <message>
        <source>“%1”只用于 format=sparkplug，此行不用</source>
        <translation>“%1” is only for format=sparkplug; this line is not used</translation>
    </message>
    <message>
        <source>主机发来的命令未执行：%1</source>
        <translation>A command from the host was not carried out: %1</translation>
    </message>
    <message>
        <source>不是 Sparkplug B 的数据</source>
        <translation>not a Sparkplug B payload</translation>
    </message>
    <message>
        <source>超过 %1 字节</source>
        <translation>more than %1 bytes</translation>
    </message>
    <message>
        <source>不认识的命令“%1”</source>
        <translation>unknown command “%1”</translation>
    </message>
    <message>
        <source>重新上线命令的值应为布尔值 true</source>
        <translation>the rebirth command’s value must be the Boolean true</translation>
    </message>
    <message>
        <source>主机状态应为 {&quot;online&quot;:true 或 false,&quot;timestamp&quot;:毫秒}</source>
        <translation>the host’s state must be {&quot;online&quot;:true or false,&quot;timestamp&quot;:milliseconds}</translation>
    </message>
    <message>
        <source>%1 不是上次连接的序号，从 0 开始</source>
        <translation>%1 does not hold the number of the last connection; starting from 0</translation>
    </message>
    <message>
        <source>%1 无法写入：下次启动时主机可能把旧连接的断开当作这次的</source>
        <translation>%1 cannot be written: after the next start a host may take the old connection’s death for the new one’s</translation>
    </message>
</context>
<context>
    <name>StartUpTexts</name>
    <message>
        <source>串口无法设置为 COM%1、%2 波特：%3</source>
        <translation>The port cannot be set to COM%1, %2 baud: %3</translation>
    </message>
</context>
<context>
    <name>TelemetryTexts</name>
    <message>
        <source>mqtt.ini 第 %1 行：%2</source>
        <translation>mqtt.ini line %1: %2</translation>
    </message>
    <message>
        <source>应为“名称=值”</source>
        <translation>expected &quot;name=value&quot;</translation>
    </message>
    <message>
        <source>不认识的名称“%1”</source>
        <translation>unknown name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>“%1”已在第 %2 行给出，此行不用</source>
        <translation>&quot;%1&quot; was given on line %2; this line is not used</translation>
    </message>
    <message>
        <source>“%1”没有值</source>
        <translation>&quot;%1&quot; has no value</translation>
    </message>
    <message>
        <source>行太长（超过 %1 个字符）</source>
        <translation>line too long (over %1 characters)</translation>
    </message>
    <message>
        <source>mqtt.ini 没有给出地址（url），发布已关闭</source>
        <translation>mqtt.ini gives no address (url); publishing is off</translation>
    </message>
    <message>
        <source>qos 只能是 0 或 1，按 1 发布</source>
        <translation>qos is 0 or 1; publishing with 1</translation>
    </message>
    <message>
        <source>台位名称不能为空，也不能含空格、/、+、#</source>
        <translation>the bench name may not be empty nor hold blanks, /, + or #</translation>
    </message>
    <message>
        <source>主题前缀不能为空，不能以 / 开头或结尾，也不能含空格、+、#</source>
        <translation>the topic prefix may not be empty, begin or end with /, nor hold blanks, + or #</translation>
    </message>
    <message>
        <source>文件 %1 无法读取</source>
        <translation>the file %1 cannot be read</translation>
    </message>
    <message>
        <source>密码文件 %1 是空的</source>
        <translation>the password file %1 is empty</translation>
    </message>
    <message>
        <source>mqtt.ini 不是文本文件，发布已关闭</source>
        <translation>mqtt.ini is not a text file; publishing is off</translation>
    </message>
    <message>
        <source>mqtt.ini 无法读取，发布已关闭</source>
        <translation>mqtt.ini cannot be read; publishing is off</translation>
    </message>
    <message>
        <source>发布</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>online</translation>
    </message>
    <message>
        <source>已发布 %1</source>
        <translation>sent %1</translation>
    </message>
    <message>
        <source>待发 %1</source>
        <translation>queued %1</translation>
    </message>
    <message>
        <source>读数发布到消息服务器；点击查看详情</source>
        <translation>Readings go to the message server; click for details</translation>
    </message>
    <message>
        <source>用户名或密码不对，服务器拒绝连接</source>
        <translation>wrong user name or password; the server refused</translation>
    </message>
    <message>
        <source>服务器不允许此用户连接</source>
        <translation>the server does not let this user in</translation>
    </message>
    <message>
        <source>服务器的证书不受信任，或加密连接无法建立</source>
        <translation>the server&apos;s certificate is not trusted, or no encrypted link can be made</translation>
    </message>
    <message>
        <source>服务器无法连接（没有运行或网络不通）</source>
        <translation>the server cannot be reached (not running or no network)</translation>
    </message>
    <message>
        <source>找不到服务器名称 %1</source>
        <translation>the server name %1 is not found</translation>
    </message>
    <message>
        <source>服务器拒绝连接（代码 %1）</source>
        <translation>the server refused (code %1)</translation>
    </message>
    <message>
        <source>与服务器的连接中断，正在重新连接</source>
        <translation>the link to the server broke; connecting again</translation>
    </message>
    <message>
        <source>客户端证书或密钥无法使用</source>
        <translation>the client certificate or key cannot be used</translation>
    </message>
    <message>
        <source>待发读数超过 7 天或 1 GiB，已丢弃最早的 %1 条</source>
        <translation>queued readings passed 7 days or 1 GiB; the oldest %1 were dropped</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>台位</source>
        <translation>Bench</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>最近的问题</source>
        <translation>Last problem</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>待发文件</source>
        <translation>Queue file</translation>
    </message>
    <message>
        <source>已丢弃</source>
        <translation>Dropped</translation>
    </message>
    <message>
        <source>没有 mqtt.ini，读数不发布</source>
        <translation>no mqtt.ini: readings are not published</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message numerus="yes">
        <source>待发 %n 条；文件占 %1 KiB（含已发出的读数）</source>
        <translation>
            <numerusform>%n reading waiting; the files hold %1 KiB, sent readings included</numerusform>
            <numerusform>%n readings waiting; the files hold %1 KiB, sent readings included</numerusform>
        </translation>
    </message>
    <message>
        <source>format 只能是 json、influx 或 sparkplug，按 json 发布</source>
        <translation>format is json, influx or sparkplug; publishing json</translation>
    </message>
    <message>
        <source>地址应为 mqtt://主机:端口 或 mqtts://主机:端口，几个服务器用逗号隔开、不重复，发布已关闭</source>
        <translation>the url should be mqtt://host:port or mqtts://host:port, several brokers separated by commas, none twice; publishing is off</translation>
    </message>
    <message>
        <source>含有不是 UTF-8 的字节，此行不用</source>
        <translation>holds bytes that are not UTF-8; the line is not used</translation>
    </message>
    <message>
        <source>服务器的证书不是给 %1 的（主机名不符），拒绝连接</source>
        <translation>the broker&apos;s certificate is not made out to %1 (host name mismatch); connection refused</translation>
    </message>
    <message>
        <source>sync 只能是 every、never 或 1 到 60000 的毫秒数，按每 %1 毫秒同步一次</source>
        <translation>sync must be every, never or a number of milliseconds from 1 to 60000; syncing every %1 ms</translation>
    </message>
    <message>
        <source>待发文件 %1 从第 %2 字节起已损坏，跳过 %3 字节，其后完好的读数照常发送</source>
        <translation>Outbox file %1 is damaged from byte %2: %3 bytes skipped, the intact readings after them are sent as usual</translation>
    </message>
    <message>
        <source>待发文件夹 %1 无法写入（%2）：读数暂存内存（最多 %3 条）照常发送，断线或重启会丢失</source>
        <translation>Outbox folder %1 cannot be written (%2): readings are held in memory (up to %3) and still sent; a lost connection or a restart loses them</translation>
    </message>
    <message>
        <source>待发文件夹 %1 又可写入，读数重新存盘待发</source>
        <translation>Outbox folder %1 can be written again: readings are kept on disk once more</translation>
    </message>
    <message>
        <source>待发文件夹 %1 被删除，已重新建立；其中 %2 条未发读数丢失</source>
        <translation>Outbox folder %1 was removed and has been made again; %2 unsent readings in it were lost</translation>
    </message>
    <message>
        <source>%1 已被占用，读数改写入 %2</source>
        <translation>%1 is in the way: readings are written to %2 instead</translation>
    </message>
    <message>
        <source>待发状态 %1 缺失或损坏，已按待发文件重建：编号从 %2 起，纪元 %3</source>
        <translation>Outbox state %1 was missing or damaged and has been rebuilt from the outbox files: numbering goes on at %2 in epoch %3</translation>
    </message>
</context>
<context>
    <name>TransportTexts</name>
    <message>
        <source>串口未打开</source>
        <translation>the port is not open</translation>
    </message>
    <message>
        <source>串口已经打开</source>
        <translation>the port is already open</translation>
    </message>
    <message>
        <source>无效的串口号 %1</source>
        <translation>invalid port number %1</translation>
    </message>
    <message>
        <source>无效的通信参数“%1”</source>
        <translation>invalid line settings &quot;%1&quot;</translation>
    </message>
    <message>
        <source>串口不接受通信参数 %1：%2</source>
        <translation>the port does not take the line settings %1: %2</translation>
    </message>
    <message>
        <source>串口无法关闭</source>
        <translation>the port cannot be closed</translation>
    </message>
    <message>
        <source>COM%1 没有对应的设备</source>
        <translation>COM%1 has no device</translation>
    </message>
    <message>
        <source>%1 无法打开：%2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>无效的输入方式 %1</source>
        <translation>invalid input mode %1</translation>
    </message>
    <message>
        <source>无效的输入长度 %1</source>
        <translation>invalid input length %1</translation>
    </message>
    <message>
        <source>只能写入 0</source>
        <translation>only 0 can be written</translation>
    </message>
    <message>
        <source>无效的接收阈值 %1</source>
        <translation>invalid receive threshold %1</translation>
    </message>
    <message>
        <source>“%1”不是线路地址：可用 tcp://、rfc2217:// 或 mbtcp://</source>
        <translation>&quot;%1&quot; is not a line address: use tcp://, rfc2217:// or mbtcp://</translation>
    </message>
    <message>
        <source>线路地址“%1”没有主机</source>
        <translation>The line address &quot;%1&quot; names no host</translation>
    </message>
    <message>
        <source>线路地址“%1”没有 1 到 65535 的端口号</source>
        <translation>The line address &quot;%1&quot; has no port number 1 to 65535</translation>
    </message>
    <message>
        <source>%1 拒绝连接：那里没有串口服务器或网关在等待</source>
        <translation>%1 refused the connection: no serial server or gateway is waiting there</translation>
    </message>
    <message>
        <source>找不到主机 %1</source>
        <translation>Host %1 not found</translation>
    </message>
    <message>
        <source>%1 在 %2 秒内没有接受连接</source>
        <translation>%1 did not take the connection within %2 s</translation>
    </message>
    <message>
        <source>无法连接 %1：%2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>与 %1 的连接已中断</source>
        <translation>The connection to %1 was lost</translation>
    </message>
    <message>
        <source>串口服务器没有接受通信参数 %1</source>
        <translation>The serial server did not take the line settings %1</translation>
    </message>
    <message>
        <source>网关回复的协议号是 %1，不是 0</source>
        <translation>The gateway replied with protocol id %1, not 0</translation>
    </message>
    <message>
        <source>网关回复的长度 %1 不可能</source>
        <translation>The gateway replied with an impossible length %1</translation>
    </message>
    <message>
        <source>网关回复的是另一次请求（事务号 %1，应为 %2），已丢弃</source>
        <translation>The gateway replied to another request (transaction %1, awaited %2); dropped</translation>
    </message>
    <message>
        <source>网关回复的字节数与其长度不符</source>
        <translation>The byte count of the gateway&apos;s reply contradicts its length</translation>
    </message>
    <message>
        <source>请求的校验值不对，没有发往网关</source>
        <translation>The request&apos;s check value is wrong; not sent to the gateway</translation>
    </message>
    <message>
        <source>线路回送请求（半双工回声），已自动滤除</source>
        <translation>The line echoes each request (half-duplex echo); dropped automatically</translation>
    </message>
</context>
</TS>
