<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>BarStage</name>
    <message>
        <source>The bar as a host shows it</source>
        <translation>宿主显示的按钮栏</translation>
    </message>
</context>
<context>
    <name>BarTableModel</name>
    <message>
        <source>written as %1; a navigation entry&apos;s every &quot;2&quot; reaches the host as &quot;0&quot;</source>
        <translation>写作 %1；导航条目中的每个 &quot;2&quot; 到达宿主时都变成 &quot;0&quot;</translation>
    </message>
    <message>
        <source>&quot;used&quot; is 2: the module makes no button for this entry</source>
        <translation>&quot;used&quot; 为 2：模块不为此条目建立按钮</translation>
    </message>
    <message>
        <source>hidden: used 2</source>
        <translation>隐藏：used 为 2</translation>
    </message>
    <message>
        <source>none</source>
        <extracomment>No icon.</extracomment>
        <translation>无</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <translation>%1（缺失）</translation>
    </message>
    <message>
        <source>none</source>
        <comment>no signal</comment>
        <translation>无</translation>
    </message>
    <message>
        <source>%1  (rewritten)</source>
        <translation>%1（已改写）</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>键</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>图标</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>Payload to the host</source>
        <translation>发给宿主的载荷</translation>
    </message>
    <message>
        <source>%1; Save copies it into %2</source>
        <translation>%1；保存时会复制到 %2</translation>
    </message>
    <message>
        <source>%1 (copied in on Save)</source>
        <translation>%1（保存时复制进来）</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>The check command.</source>
        <translation>check 命令。</translation>
    </message>
    <message>
        <source>give a configuration file, not an empty word</source>
        <translation>请给出配置文件，而不是空参数</translation>
    </message>
    <message>
        <source>--images takes a folder, not an empty word</source>
        <translation>--images 需要一个文件夹，而不是空参数</translation>
    </message>
    <message>
        <source>Reports what the module would default, drop or not find in configuration files.
A folder is searched for the configurations of the sites below it: data/model/ButtonGroupWidget.json, and
model/*.json beside a back_pixmap/ folder; each is checked with the images of its own tree. Of many paths,
a last line sums them up.
Exit status, the worst of all paths: 0 clean, 1 warnings, 2 errors: what makes the module show its error
button (a file that cannot be read, is empty, does not parse, is not an object or has no entries), an image
that is not a regular file or decodes to more than %1x%1 pixels, a key written with a raw NUL byte or with
escapes Qt orders inconsistently, a folder that cannot be searched; or a usage error. Notes never change it.</source>
        <translation>报告模块对配置文件中哪些内容会取默认值、丢弃或找不到。
文件夹会被搜索其下各站点的配置：data/model/ButtonGroupWidget.json，以及
back_pixmap/ 文件夹旁的 model/*.json；每个配置都用它自己目录树中的图片检查。给出多个路径时，
最后一行汇总结果。
退出状态取所有路径中最差的：0 无问题，1 有警告，2 有错误：即使模块显示错误按钮的情况（文件
无法读取、为空、无法解析、不是对象或没有条目）、不是普通文件或解码后超过 %1x%1 像素的图片、
用原始 NUL 字节或 Qt 排序不一致的转义写成的键、无法搜索的文件夹；或用法错误。提示从不改变它。</translation>
    </message>
    <message>
        <source>Configuration files and folders of sites (default: the file the module reads).</source>
        <translation>配置文件和站点文件夹（默认：模块读取的那个文件）。</translation>
    </message>
    <message>
        <source>One configuration file, as [path].</source>
        <translation>一个配置文件，同 [path]。</translation>
    </message>
    <message>
        <source>Image directory for every file (default: back_pixmap beside each file&apos;s folder).</source>
        <translation>所有文件共用的图片文件夹（默认：每个文件所在文件夹旁的 back_pixmap）。</translation>
    </message>
    <message>
        <source>Output format: text (default), json, sarif or junit.</source>
        <translation>输出格式：text（默认）、json、sarif 或 junit。</translation>
    </message>
    <message>
        <source>--config names the one file to check; give many as paths, not also %1</source>
        <translation>--config 只指定一个要检查的文件；多个文件请作为路径给出，不能再加 %1</translation>
    </message>
    <message>
        <source>--format takes text, json, sarif or junit, not %1</source>
        <translation>--format 只接受 text、json、sarif 或 junit，而不是 %1</translation>
    </message>
</context>
<context>
    <name>CheckTotals</name>
    <message>
        <source>checked %1: %2, %3</source>
        <extracomment>The last line of a check of many paths, as &quot;checked 3 files: 1 error, 2 warnings&quot;.</extracomment>
        <translation>已检查 %1：%2，%3</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n 个文件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n 个错误</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n 个警告</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CheckedFile</name>
    <message>
        <source>cannot make %1: it was made on disk meanwhile, and is not overwritten</source>
        <translation>无法建立 %1：它在此期间已在磁盘上建立，不会被覆盖</translation>
    </message>
    <message>
        <source>%1 is not a regular file; it is not replaced</source>
        <translation>%1 不是普通文件；不会被替换</translation>
    </message>
    <message>
        <source>%1 has %2 hard links; a new file under this name would part it from the others, so it is not written</source>
        <translation>%1 有 %2 个硬链接；以此名写入新文件会使它与其他链接分离，因此不写入</translation>
    </message>
    <message>
        <source>%1 was replaced while it was written; it is not overwritten</source>
        <translation>%1 在写入时被替换了；不会被覆盖</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示此帮助并退出。</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>显示版本并退出。</translation>
    </message>
    <message>
        <source>(%1 --help lists the options)</source>
        <translation>（%1 --help 列出全部选项）</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>无法写出输出：%1</translation>
    </message>
    <message>
        <source>the write failed</source>
        <translation>写入失败</translation>
    </message>
</context>
<context>
    <name>ConfigChecker</name>
    <message>
        <source>the file is empty: the module logs a parse error and shows its error button</source>
        <translation>文件是空的：模块会记录解析错误并显示错误按钮</translation>
    </message>
    <message>
        <source>the file holds only white space: the module logs a parse error and shows its error button</source>
        <translation>文件只含空白：模块会记录解析错误并显示错误按钮</translation>
    </message>
    <message>
        <source>%1: the module logs it and shows its error button</source>
        <translation>%1：模块会记录它并显示错误按钮</translation>
    </message>
    <message>
        <source>the file holds %1 bytes, more than the module reads (%2): it logs a parse error and shows its error button; what follows is said of the text as if the module read it</source>
        <translation>文件有 %1 字节，超过模块读取的上限（%2）：模块会记录解析错误并显示错误按钮；以下内容按模块读取了该文本的情况给出</translation>
    </message>
    <message>
        <source>cannot read the file (%1): the module shows its error button</source>
        <translation>无法读取文件（%1）：模块显示错误按钮</translation>
    </message>
    <message numerus="yes">
        <source>%n entries</source>
        <extracomment>What a file holds, as &quot;3 entries, 2 shown, 1 hidden; 1 error, 2 warnings&quot;.</extracomment>
        <translation>
            <numerusform>%n 个条目</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n 个错误</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n 个警告</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>The summary after the findings: the file, then what it holds.</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1, %2 shown, %3 hidden; %4</source>
        <translation>%1，显示 %2 个，隐藏 %3 个；%4</translation>
    </message>
</context>
<context>
    <name>ConfigEditor</name>
    <message>
        <source>there is no position %1 for %2, which is hidden and moves among all entries, in key order, at positions 0 to %3</source>
        <translation>%2 没有位置 %1：它是隐藏条目，在全部条目中按键的顺序移动，位置为 0 到 %3</translation>
    </message>
    <message>
        <source>there is no position %1 in the bar, whose buttons are at positions 0 to %2 (a hidden entry has none)</source>
        <translation>按钮栏中没有位置 %1：其按钮的位置为 0 到 %2（隐藏条目没有位置）</translation>
    </message>
    <message>
        <source>%1 is not a member the module reads (%2): did you mean %3?</source>
        <translation>%1 不是模块读取的成员（%2）：是不是想写 %3？</translation>
    </message>
    <message>
        <source>%1 takes a string, not %2: write %3, in quotes</source>
        <translation>%1 取字符串，不是 %2：请写成带引号的 %3</translation>
    </message>
    <message>
        <source>%1 takes a whole number from %2 to %3, not %4: write %5 without quotes</source>
        <translation>%1 取 %2 到 %3 之间的整数，不是 %4：请写成不带引号的 %5</translation>
    </message>
    <message>
        <source>%1 is not a member the module reads (%2)</source>
        <translation>%1 不是模块读取的成员（%2）</translation>
    </message>
    <message>
        <source>%1 takes a string, not %2</source>
        <translation>%1 需要字符串，而不是 %2</translation>
    </message>
    <message>
        <source>%1 takes a whole number from %2 to %3, not %4</source>
        <translation>%1 需要 %2 到 %3 之间的整数，而不是 %4</translation>
    </message>
    <message>
        <source>there is no entry %1</source>
        <translation>没有条目 %1</translation>
    </message>
    <message>
        <source>entry %1 is not an object</source>
        <translation>条目 %1 不是对象</translation>
    </message>
    <message>
        <source>&quot;separator&quot; takes a string, the image&apos;s file name, not %1</source>
        <translation>&quot;separator&quot; 需要字符串，即图片的文件名，而不是 %1</translation>
    </message>
    <message>
        <source>&quot;separator&quot; names the separator image, not an entry</source>
        <translation>&quot;separator&quot; 指定分隔图片，不是条目</translation>
    </message>
    <message>
        <source>%1 is not a JSON object</source>
        <translation>%1 不是 JSON 对象</translation>
    </message>
    <message>
        <source>there is an entry %1 already</source>
        <translation>已经有条目 %1</translation>
    </message>
</context>
<context>
    <name>ConfigFile</name>
    <message>
        <source>the change is too wide to show as a diff: it is on line %1 from column %2 (%3 bytes there become %4, on lines of %5 and %6 bytes)</source>
        <translation>更改太宽，无法以差异显示：位于第 %1 行第 %2 列起（那里的 %3 字节变为 %4 字节，所在行分别为 %5 和 %6 字节）</translation>
    </message>
    <message>
        <source>(the changed lines cannot be shown: %1)
</source>
        <translation>（无法显示更改的行：%1）
</translation>
    </message>
    <message>
        <source>the texts to compare cannot be written to a temporary folder</source>
        <translation>无法把要比较的文本写入临时文件夹</translation>
    </message>
    <message>
        <source>diff cannot be started (diffutils installs it)</source>
        <translation>无法启动 diff（由 diffutils 安装）</translation>
    </message>
    <message>
        <source>diff took longer than 30 s</source>
        <translation>diff 用时超过 30 秒</translation>
    </message>
    <message>
        <source>diff ended by a signal</source>
        <translation>diff 被信号终止</translation>
    </message>
    <message>
        <source>diff failed with status %1</source>
        <translation>diff 失败，状态为 %1</translation>
    </message>
    <message>
        <source>diff failed: %1</source>
        <translation>diff 失败：%1</translation>
    </message>
    <message>
        <source>cannot make %1: cannot make the folder %2: %3</source>
        <translation>无法建立 %1：无法建立文件夹 %2：%3</translation>
    </message>
</context>
<context>
    <name>ConfigRules</name>
    <message>
        <source>a string</source>
        <extracomment>What a JSON value is, in &quot;X is a string, not an object&quot;.</extracomment>
        <translation>字符串</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>数组</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source> (did you mean &quot;%1&quot;?)</source>
        <translation>（是不是想写 &quot;%1&quot;？）</translation>
    </message>
    <message>
        <source>%1 is written with a raw NUL byte: JSON does not allow one, and the module&apos;s Qt compares keys only up to it, so which copy of a key counts cannot be told; write it as \u0000</source>
        <translation>%1 中写有原始 NUL 字节：JSON 不允许这样，而模块所用的 Qt 只比较到该字节为止的键，因此无法判断键的哪一份生效；请写成 \u0000</translation>
    </message>
    <message>
        <source>%1 escapes a surrogate (\uD800 to \uDFFF) beside keys with characters from U+E000 up: the module&apos;s Qt orders such keys inconsistently, so which copy of a key counts cannot be told; write the characters themselves, not their escapes</source>
        <translation>%1 转义了代理码位（\uD800 到 \uDFFF），而旁边的键含有 U+E000 及以上的字符：模块所用的 Qt 对这类键排序不一致，因此无法判断键的哪一份生效；请直接写字符本身，不要写转义</translation>
    </message>
    <message>
        <source>%1 is given again on line %2; this copy is ignored</source>
        <translation>%1 在第 %2 行又出现了一次；这一份被忽略</translation>
    </message>
    <message>
        <source>the top level is an array, not an object: the module reads no entries and shows its error button</source>
        <translation>顶层是数组而不是对象：模块读不到任何条目，显示错误按钮</translation>
    </message>
    <message>
        <source>no button entries: the module shows its error button</source>
        <translation>没有按钮条目：模块显示错误按钮</translation>
    </message>
    <message>
        <source>every entry is hidden: the bar is empty</source>
        <translation>所有条目都已隐藏：按钮栏是空的</translation>
    </message>
    <message>
        <source>%1 is %2, not a string: no separators are shown</source>
        <translation>%1 是%2，不是字符串：不显示分隔图片</translation>
    </message>
    <message>
        <source>&quot;$schema&quot; becomes a button: the module makes a button of every top-level member but &quot;separator&quot;</source>
        <translation>&quot;$schema&quot; 会变成一个按钮：除 &quot;separator&quot; 外，模块为每个顶层成员建立按钮</translation>
    </message>
    <message>
        <source>entry &quot;&quot; has the empty key: it is the bar&apos;s first entry, and its button has no object name</source>
        <translation>条目 &quot;&quot; 的键为空：它是按钮栏的第一个条目，其按钮没有对象名</translation>
    </message>
    <message>
        <source>%1 is a button entry, not the separator image (did you mean &quot;%2&quot;?)</source>
        <translation>%1 是按钮条目，不是分隔图片（是不是想写 &quot;%2&quot;？）</translation>
    </message>
    <message>
        <source>entry %1 is %2, not an object: its button has no caption and does nothing</source>
        <translation>条目 %1 是%2，不是对象：其按钮没有标题，按下也不起作用</translation>
    </message>
    <message>
        <source>entry %1 (%2) is hidden: &quot;used&quot; is 2</source>
        <translation>条目 %1（%2）已隐藏：&quot;used&quot; 为 2</translation>
    </message>
    <message>
        <source>%1 is not a member the module reads</source>
        <translation>%1 不是模块读取的成员</translation>
    </message>
    <message>
        <source>%1 is %2, not a string: it reads as empty</source>
        <translation>%1 是%2，不是字符串：读作空</translation>
    </message>
    <message>
        <source>%1 is %2, not a whole number: it reads as 0</source>
        <translation>%1 是 %2，不是整数：读作 0</translation>
    </message>
    <message>
        <source>%1 is %2, outside the 32-bit range: it reads as 0</source>
        <translation>%1 是 %2，超出 32 位范围：读作 0</translation>
    </message>
    <message>
        <source>entry %1 has neither caption nor icon: it draws an empty button</source>
        <translation>条目 %1 既没有标题也没有图标：画出的是空按钮</translation>
    </message>
    <message>
        <source>entry %1 has neither caption nor icon (its caption %2 reads as nothing): it draws an empty button</source>
        <translation>条目 %1 既没有标题也没有图标（其标题 %2 读作空）：画出的是空按钮</translation>
    </message>
    <message>
        <source>entry %1 has no caption: its button shows only its icon, and a screen reader calls it %2</source>
        <translation>条目 %1 没有标题：其按钮只显示图标，屏幕阅读器把它读作 %2</translation>
    </message>
    <message>
        <source>entry %1 has no caption (%2 reads as nothing): its button shows only its icon, and a screen reader calls it %3</source>
        <translation>条目 %1 没有标题（%2 读作空）：其按钮只显示图标，屏幕阅读器把它读作 %3</translation>
    </message>
    <message>
        <source>entry %1&apos;s caption has %2 characters: the bar shows the first %3 and an ellipsis (the signals carry it whole)</source>
        <translation>条目 %1 的标题有 %2 个字符：按钮栏只显示前 %3 个和省略号（信号中带的是完整标题）</translation>
    </message>
    <message>
        <source>%1 is %2: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)</source>
        <translation>%1 为 %2：按下按钮不发出任何信号（1 打开画面，2 转到导航节点，3 启动程序）</translation>
    </message>
    <message>
        <source>entry %1 has no payload (&quot;data&quot; is empty): pressing it opens a display without saying which</source>
        <translation>条目 %1 没有载荷（&quot;data&quot; 为空）：按下它会打开画面，却不指明是哪个</translation>
    </message>
    <message>
        <source>entry %1 has no payload (&quot;data&quot; is empty): pressing it goes to a navigation node without saying which</source>
        <translation>条目 %1 没有载荷（&quot;data&quot; 为空）：按下它会转到导航节点，却不指明是哪个</translation>
    </message>
    <message>
        <source>entry %1 has no payload (&quot;data&quot; is empty): pressing it starts a program without saying which</source>
        <translation>条目 %1 没有载荷（&quot;data&quot; 为空）：按下它会启动程序，却不指明是哪个</translation>
    </message>
    <message>
        <source>%1 %2 reaches the host as %3: a navigation entry&apos;s every &quot;2&quot; becomes &quot;0&quot;</source>
        <translation>%1 %2 到达宿主时为 %3：导航条目中的每个 &quot;2&quot; 都变成 &quot;0&quot;</translation>
    </message>
    <message>
        <source>entry %1 has no icon</source>
        <translation>条目 %1 没有图标</translation>
    </message>
    <message>
        <source>the bar follows the keys&apos; order as text, not as numbers: %1</source>
        <translation>按钮栏按键的文本顺序排列，而不是按数值：%1</translation>
    </message>
    <message>
        <source>%1 is %2, not a string: it reads as empty; write %3, in quotes</source>
        <translation>%1 是%2，不是字符串：读作空；请写成带引号的 %3</translation>
    </message>
    <message>
        <source>%1 is %2, not a whole number: it reads as 0, which emits nothing</source>
        <translation>%1 是 %2，不是整数：读作 0，按下不发出任何信号</translation>
    </message>
    <message>
        <source>%1 is %2, not a whole number: it reads as 0, which emits nothing; write %3 without quotes</source>
        <translation>%1 是 %2，不是整数：读作 0，按下不发出任何信号；请写成不带引号的 %3</translation>
    </message>
    <message>
        <source>%1 is %2, not a whole number: it reads as 0; write %3 without quotes</source>
        <translation>%1 是 %2，不是整数：读作 0；请写成不带引号的 %3</translation>
    </message>
    <message>
        <source>%1 is %2, outside the 32-bit range: it reads as 0, which emits nothing</source>
        <translation>%1 是 %2，超出 32 位范围：读作 0，按下不发出任何信号</translation>
    </message>
    <message>
        <source>%1 entries are shown, more than a bar takes: the module shows the first %2 buttons and logs an ERROR record</source>
        <translation>显示的条目有 %1 个，超出按钮栏的上限：模块只显示前 %2 个按钮，并记录一条 ERROR 日志</translation>
    </message>
    <message>
        <source>entry %1 (%2)</source>
        <translation>条目 %1（%2）</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 share the Alt letter %2: Alt+%2 only moves the focus between their buttons and presses none</source>
        <translation>%1 使用同一个 Alt 字母 %2：Alt+%2 只在它们的按钮之间移动焦点，不按下任何一个</translation>
    </message>
</context>
<context>
    <name>ConfigText</name>
    <message>
        <source>the key %1 is written with a raw NUL byte, which JSON does not allow: write it as \u0000 first</source>
        <translation>键 %1 中写有原始 NUL 字节，JSON 不允许这样：请先写成 \u0000</translation>
    </message>
    <message>
        <source>the key %1 escapes a surrogate beside keys with characters from U+E000 up, which the module&apos;s Qt orders inconsistently: write its characters, not their escapes, first</source>
        <translation>键 %1 转义了代理码位，而旁边的键含有 U+E000 及以上的字符，模块所用的 Qt 对此排序不一致：请先写出字符本身，不要写转义</translation>
    </message>
    <message>
        <source>the file does not parse (%1 at %2): fix it first</source>
        <translation>文件无法解析（%2 处：%1）：请先修正</translation>
    </message>
    <message>
        <source>the file&apos;s top level is not an object</source>
        <translation>文件的顶层不是对象</translation>
    </message>
    <message>
        <source>the file does not parse: fix it first</source>
        <translation>文件无法解析：请先修正</translation>
    </message>
</context>
<context>
    <name>DesignDocument</name>
    <message>
        <source>restoring the unsaved design</source>
        <translation>恢复未保存的设计</translation>
    </message>
    <message>
        <source>your changes joined with the file&apos;s</source>
        <translation>你的更改与文件中的合并</translation>
    </message>
</context>
<context>
    <name>DesignPanel</name>
    <message>
        <source>Design</source>
        <translation>设计</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>添加(&amp;A)</translation>
    </message>
    <message>
        <source>Move le&amp;ft</source>
        <translation>左移(&amp;F)</translation>
    </message>
    <message>
        <source>Move ri&amp;ght</source>
        <translation>右移(&amp;G)</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>删除(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>Red&amp;o</source>
        <translation>重做(&amp;O)</translation>
    </message>
    <message>
        <source>Sa&amp;ve…</source>
        <translation>保存(&amp;V)…</translation>
    </message>
    <message>
        <source>Save a cop&amp;y…</source>
        <translation>另存副本(&amp;Y)…</translation>
    </message>
    <message>
        <source>Re&amp;load</source>
        <translation>重新加载(&amp;L)</translation>
    </message>
    <message>
        <source>Reads the file as it is on disk; asks before it drops an unsaved design</source>
        <translation>按磁盘上的样子读取文件；丢弃未保存的设计前会先询问</translation>
    </message>
    <message>
        <source>&amp;Browse…</source>
        <translation>浏览(&amp;B)…</translation>
    </message>
    <message>
        <source>Picks icons from any folder; those from outside the image folder are copied into it when you save</source>
        <translation>从任意文件夹选取图标；图片文件夹以外的图标在保存时复制进去</translation>
    </message>
    <message>
        <source>&quot;name&quot;: the caption, and the first argument of the signal</source>
        <translation>&quot;name&quot;：标题，也是信号的第一个参数</translation>
    </message>
    <message>
        <source>&quot;used&quot;: 2 hides the entry</source>
        <translation>&quot;used&quot;：2 隐藏该条目</translation>
    </message>
    <message>
        <source>&quot;opt&quot;: what a press does</source>
        <translation>&quot;opt&quot;：按下时做什么</translation>
    </message>
    <message>
        <source>emits nothing (&quot;opt&quot;: 0)</source>
        <translation>不发出信号（&quot;opt&quot;: 0）</translation>
    </message>
    <message>
        <source>&quot;data&quot;: the second argument of the signal</source>
        <translation>&quot;data&quot;：信号的第二个参数</translation>
    </message>
    <message>
        <source>&quot;icon&quot;: an image of the image folder </source>
        <translation>&quot;icon&quot;：图片文件夹中的一张图片</translation>
    </message>
    <message>
        <source>&quot;separator&quot;: the image between neighbouring buttons</source>
        <translation>&quot;separator&quot;：相邻按钮之间的图片</translation>
    </message>
    <message>
        <source>Undo %1 (%2)</source>
        <translation>撤销%1（%2）</translation>
    </message>
    <message>
        <source>Redo %1 (%2)</source>
        <translation>重做%1（%2）</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>条目</translation>
    </message>
    <message>
        <source>&amp;Caption</source>
        <translation>标题(&amp;C)</translation>
    </message>
    <message>
        <source>Ac&amp;tion</source>
        <translation>动作(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Payload</source>
        <translation>载荷(&amp;P)</translation>
    </message>
    <message>
        <source>Ico&amp;n</source>
        <translation>图标(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Separator</source>
        <translation>分隔图片(&amp;S)</translation>
    </message>
    <message>
        <source>Not changed: </source>
        <translation>未更改：</translation>
    </message>
    <message>
        <source>Not saved.</source>
        <translation>未保存。</translation>
    </message>
    <message>
        <source>the separator</source>
        <translation>分隔图片</translation>
    </message>
    <message>
        <source>%1 changed on disk; your design is kept: Save offers to make your changes again on it.</source>
        <translation>%1 已在磁盘上被更改；你的设计保留着：保存时会提出在其上重做你的更改。</translation>
    </message>
    <message>
        <source>%1 is missing.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source> (copied in on Save)</source>
        <translation>（保存时复制进来）</translation>
    </message>
    <message>
        <source>Not added: no short key sorts between %1 and %2; rename one of them.</source>
        <translation>未添加：没有能排在 %1 和 %2 之间的短键；请重命名其中一个。</translation>
    </message>
    <message>
        <source>Added the key %1 after %2%3, where the module puts it.</source>
        <translation>已在 %2 之后%3添加键 %1，模块会把它放在那里。</translation>
    </message>
    <message>
        <source> and before %1</source>
        <translation>、%1 之前</translation>
    </message>
    <message>
        <source>Added the key %1.</source>
        <translation>已添加键 %1。</translation>
    </message>
    <message>
        <source>none: the file does not parse; fix it in an editor first</source>
        <translation>无：文件无法解析；请先在编辑器中修正</translation>
    </message>
    <message>
        <source>none: choose a button in the bar or a row of the table</source>
        <translation>无：请在按钮栏中选一个按钮，或在表格中选一行</translation>
    </message>
    <message>
        <source>The file does not parse: fix it in an editor first</source>
        <translation>文件无法解析：请先在编辑器中修正</translation>
    </message>
    <message>
        <source>Adds an entry after the selected one, or at the end (%1)</source>
        <translation>在所选条目之后或末尾添加条目（%1）</translation>
    </message>
    <message>
        <source>Shows what changes, then writes the file (%1)</source>
        <translation>先显示要更改的内容，再写入文件（%1）</translation>
    </message>
    <message>
        <source>Nothing (&quot;opt&quot;: %1)</source>
        <translation>无动作（&quot;opt&quot;: %1）</translation>
    </message>
    <message>
        <source>Trades the entries under %1 and %2 (%3)</source>
        <translation>交换 %1 和 %2 下的条目（%3）</translation>
    </message>
    <message>
        <source>%1 trades the entries under the keys %2 and %3</source>
        <translation>%1交换键 %2 和 %3 下的条目</translation>
    </message>
    <message>
        <source>Move left</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Move right</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>. The keys stay where they are: they are the buttons&apos; object names.</source>
        <translation>。键保持不动：它们是按钮的对象名。</translation>
    </message>
    <message>
        <source>Icons from a file</source>
        <translation>来自文件的图标</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.svg *.xpm *.ico);;All files (*)</source>
        <translation>图片 (*.png *.jpg *.jpeg *.bmp *.gif *.svg *.xpm *.ico);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 is no image the module shows</source>
        <translation>%1 不是模块能显示的图片</translation>
    </message>
    <message>
        <source>%1 holds another %2, which is not replaced: rename yours, or pick that one</source>
        <translation>%1 中已有另一个 %2，不会被替换：请重命名你的图片，或选用那一个</translation>
    </message>
    <message>
        <source>another %1 (%2) is copied in already</source>
        <translation>另一个 %1（%2）已被复制进来</translation>
    </message>
    <message>
        <source>Some images are not taken</source>
        <translation>有些图片未被采用</translation>
    </message>
    <message>
        <source>Copy into the image folder?</source>
        <translation>复制到图片文件夹？</translation>
    </message>
    <message>
        <source>The module shows only images in %1. Copy %2 there when you save?</source>
        <translation>模块只显示 %1 中的图片。保存时把 %2 复制过去吗？</translation>
    </message>
    <message>
        <source>C&amp;opy on Save</source>
        <translation>保存时复制(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>icon of %1</source>
        <translation>%1 的图标</translation>
    </message>
    <message>
        <source>%1 in the lists.</source>
        <translation>%1 已在列表中。</translation>
    </message>
    <message>
        <source>%1 in the lists; Save copies %2 into %3.</source>
        <translation>%1 已在列表中；保存时把 %2 复制到 %3。</translation>
    </message>
    <message>
        <source> Save a copy… to design a file of your own.</source>
        <translation>请用“另存副本…”设计你自己的文件。</translation>
    </message>
    <message>
        <source>Adds an entry after the selected one, or at the end</source>
        <translation>在所选条目之后或末尾添加条目</translation>
    </message>
    <message>
        <source>Removes the entry from the file</source>
        <translation>从文件中删除该条目</translation>
    </message>
    <message>
        <source>Shows what changes, then writes the file</source>
        <translation>先显示要更改的内容，再写入文件</translation>
    </message>
    <message>
        <source>Writes the designed bar to another file</source>
        <translation>把设计好的按钮栏写入另一个文件</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a command&apos;s tip and its keys</comment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>无动作</translation>
    </message>
    <message>
        <source>Open a display</source>
        <translation>打开画面</translation>
    </message>
    <message>
        <source>Go to a navigation node</source>
        <translation>转到导航节点</translation>
    </message>
    <message>
        <source>Start a program</source>
        <translation>启动程序</translation>
    </message>
    <message>
        <source>S&amp;hown</source>
        <translation>显示(&amp;H)</translation>
    </message>
    <message>
        <source>emits %1 (&quot;opt&quot;: %2)</source>
        <translation>发出 %1（&quot;opt&quot;: %2）</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>键 %1</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制条目</translation>
    </message>
    <message>
        <source>Adds a copy of the selected entry after it</source>
        <translation>在所选条目之后添加它的副本</translation>
    </message>
    <message>
        <source>%1; Save copies it into %2</source>
        <translation>%1；保存时会复制到 %2</translation>
    </message>
    <message>
        <source>moving %1</source>
        <translation>移动 %1</translation>
    </message>
    <message>
        <source>Not duplicated: no short key sorts between %1 and %2; rename one of them.</source>
        <translation>未复制：没有能排在 %1 和 %2 之间的短键；请重命名其中之一。</translation>
    </message>
    <message>
        <source>duplicating %1</source>
        <translation>复制 %1</translation>
    </message>
    <message>
        <source>Added %1, a copy of %2, after it.</source>
        <translation>已在 %2 之后添加其副本 %1。</translation>
    </message>
    <message numerus="yes">
        <source>%n images</source>
        <translation>
            <numerusform>%n 张图片</numerusform>
        </translation>
    </message>
    <message>
        <source> Save copies %1 into %2.</source>
        <translation> 保存时会把 %1 复制到 %2。</translation>
    </message>
    <message numerus="yes">
        <source>adding %n entries</source>
        <translation>
            <numerusform>添加 %n 个条目</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Added %n entries, one for each image, under the keys %1 to %2.</source>
        <translation>
            <numerusform>已添加 %n 个条目，每张图片一个，键为 %1 至 %2。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Diagnostic</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>note</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>DiagnosticsModel</name>
    <message>
        <source>Line:col</source>
        <translation>行:列</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>严重程度</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>检查结果</translation>
    </message>
</context>
<context>
    <name>EditArguments</name>
    <message>
        <source>unexpected argument %1: give one FILE</source>
        <translation>多余的参数 %1：只能给出一个 FILE</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <message>
        <source>give the configuration file to edit</source>
        <translation>请给出要编辑的配置文件</translation>
    </message>
    <message>
        <source>give at least one operation</source>
        <translation>请至少给出一个操作</translation>
    </message>
    <message>
        <source>usage: bgw-preview edit FILE [--set KEY.MEMBER=VALUE]... [--separator=VALUE] [--add KEY=OBJECT]...
                            [--remove KEY]... [--rename OLD=NEW]... [--swap KEY=KEY]...
                            [--move KEY=POSITION]... [--dry-run]
A text member and the separator take VALUE as text (a JSON string literal is taken as that string);
a number member takes a whole number; OBJECT is a JSON object of members the module reads.
--swap and --move trade the entries&apos; values and leave the keys where they are, so that a file in key
order stays in it; POSITION is a place in the bar counted from 0 (a hidden entry&apos;s, among all entries).
The operations apply in the order given, all or nothing; --dry-run prints the diff instead.
A result equal to the file is not written (&quot;nothing to change&quot;).
Exit status: 0 written (or shown with --dry-run, or nothing to change), 2 on any error, with the file
untouched.
</source>
        <translation>用法：bgw-preview edit FILE [--set KEY.MEMBER=VALUE]... [--separator=VALUE] [--add KEY=OBJECT]...
                            [--remove KEY]... [--rename OLD=NEW]... [--swap KEY=KEY]...
                            [--move KEY=POSITION]... [--dry-run]
文本成员和分隔符把 VALUE 当作文本（JSON 字符串字面量按其字符串取值）；
数字成员取整数；OBJECT 是由模块读取的成员组成的 JSON 对象。
--swap 和 --move 交换条目的值而保持键的位置不变，因此按键排序的文件保持原有顺序；
POSITION 是按钮栏中从 0 开始数的位置（隐藏条目则在全部条目中数）。
各操作按给出的顺序执行，要么全部生效，要么全不生效；--dry-run 改为打印差异。
结果与文件相同时不写入（“无需更改”）。
退出状态：0 已写入（或用 --dry-run 显示，或无需更改），任何错误为 2，文件保持不变。
</translation>
    </message>
</context>
<context>
    <name>EditCommand</name>
    <message>
        <source>holds bytes that are not UTF-8 (the file&apos;s text is UTF-8)</source>
        <translation>含有不是 UTF-8 的字节（文件的文本是 UTF-8）</translation>
    </message>
    <message>
        <source>takes KEY.MEMBER=VALUE</source>
        <translation>需要 KEY.MEMBER=VALUE</translation>
    </message>
    <message>
        <source>takes KEY=OBJECT</source>
        <translation>需要 KEY=OBJECT</translation>
    </message>
    <message>
        <source>takes OLD=NEW</source>
        <translation>需要 OLD=NEW</translation>
    </message>
    <message>
        <source>%1: %2; %3 is not changed</source>
        <extracomment>%1 is the option and its value, %2 what is wrong with it, %3 the file.</extracomment>
        <translation>%1：%2；%3 未更改</translation>
    </message>
    <message>
        <source>nothing to change; %1 is as it was</source>
        <translation>无需更改；%1 保持原样</translation>
    </message>
    <message>
        <source>%1 changed on disk since it was read, and on its new text %2</source>
        <extracomment>%2 is what went wrong, as &quot;--set a.b=c: …; FILE is not changed&quot;.</extracomment>
        <translation>%1 在读取后已在磁盘上被更改，在其新文本上：%2</translation>
    </message>
    <message>
        <source>%1 changed on disk since it was read (another save); the operations are applied to its new text</source>
        <translation>%1 在读取后已在磁盘上被更改（另一次保存）；操作已应用到其新文本上</translation>
    </message>
    <message>
        <source>takes KEY=POSITION, a place in the bar counted from 0</source>
        <translation>需要 KEY=POSITION，即按钮栏中从 0 开始数的位置</translation>
    </message>
    <message>
        <source>takes KEY=KEY</source>
        <translation>需要 KEY=KEY</translation>
    </message>
</context>
<context>
    <name>FileRights</name>
    <message>
        <source>cannot read this process&apos;s groups: %1</source>
        <translation>无法读取本进程的用户组：%1</translation>
    </message>
    <message>
        <source>cannot take the groups of user %1: %2</source>
        <translation>无法取得用户 %1 的用户组：%2</translation>
    </message>
    <message>
        <source>cannot take the file rights of user %1</source>
        <translation>无法取得用户 %1 的文件权限</translation>
    </message>
</context>
<context>
    <name>FolderLock</name>
    <message>
        <source>process %1</source>
        <translation>进程 %1</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation>%1（进程 %2）</translation>
    </message>
    <message>
        <source>cannot lock %1 for the save: %2</source>
        <translation>无法为保存锁定 %1：%2</translation>
    </message>
    <message>
        <source>cannot lock %1 (%2): a save made by another program at the same moment could be lost</source>
        <translation>无法锁定 %1（%2）：另一个程序同时进行的保存可能会丢失</translation>
    </message>
    <message>
        <source>another save in %1 has not finished after %2 s%3; nothing is saved, try again</source>
        <translation>%1 中的另一次保存在 %2 秒后仍未结束%3；什么也没有保存，请重试</translation>
    </message>
    <message>
        <source> (%1 holds the lock)</source>
        <translation>（%1 持有锁）</translation>
    </message>
    <message>
        <source>%1/%2 is open to other users</source>
        <translation>%1/%2 对其他用户开放</translation>
    </message>
    <message>
        <source>no folder of this user&apos;s own for the lock: %1</source>
        <translation>没有本用户自己的文件夹可放锁：%1</translation>
    </message>
</context>
<context>
    <name>HostOptions</name>
    <message>
        <source>Preview this configuration file (default: the one the module reads).</source>
        <translation>预览此配置文件（默认：模块读取的那个）。</translation>
    </message>
    <message>
        <source>Its image folder (default: back_pixmap beside the file&apos;s folder).</source>
        <translation>它的图片文件夹（默认：文件所在文件夹旁的 back_pixmap）。</translation>
    </message>
    <message>
        <source>The module file (default: beside this program).</source>
        <translation>模块文件（默认：本程序旁边的那个）。</translation>
    </message>
    <message>
        <source>Create the bar in edit mode.</source>
        <translation>以编辑模式创建按钮栏。</translation>
    </message>
    <message>
        <source>Render the bar to this PNG and exit.</source>
        <translation>把按钮栏绘制到此 PNG 文件并退出。</translation>
    </message>
    <message>
        <source>Device pixel ratio of the screenshot, 1 to 4.</source>
        <translation>截图的设备像素比，1 到 4。</translation>
    </message>
    <message>
        <source>Press button N through onButtonClicked (repeatable).</source>
        <translation>通过 onButtonClicked 按下第 N 个按钮（可重复）。</translation>
    </message>
    <message>
        <source>Install the module&apos;s translation for this language.</source>
        <translation>安装模块在此语言下的翻译。</translation>
    </message>
    <message>
        <source>Loads the ButtonGroupWidget module as a host does and shows its bar, following the configuration
file as it changes. Without a display, or with --screenshot, it renders the bar to a PNG, prints
a summary and exits.
Commands: &apos;check [path...]&apos; checks configuration files and sites, &apos;schema [output]&apos; prints its JSON Schema,
&apos;edit FILE ...&apos; changes it, &apos;new DIR&apos; makes a site&apos;s folder for a new bar; each answers --help.
Qt&apos;s own options are taken too: -style NAME, -reverse (right to left), -platform NAME, and the others
Qt programs take.</source>
        <translation>像宿主一样加载 ButtonGroupWidget 模块并显示其按钮栏，配置文件一改就跟着更新。
没有显示器或给出 --screenshot 时，把按钮栏绘制成 PNG，打印摘要后退出。
命令：“check [path...]”检查配置文件和站点，“schema [output]”打印其 JSON Schema，
“edit FILE ...”修改它，“new DIR”为新按钮栏建立站点文件夹；每个命令都支持 --help。
也接受 Qt 自己的选项：-style NAME、-reverse（从右到左）、-platform NAME，
以及 Qt 程序接受的其他选项。</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>多余的参数 %1</translation>
    </message>
    <message>
        <source>--scale takes a number from 1 to 4, not %1</source>
        <translation>--scale 需要 1 到 4 之间的数，而不是 %1</translation>
    </message>
    <message>
        <source>--press takes a whole number, not %1</source>
        <translation>--press 需要一个整数，而不是 %1</translation>
    </message>
    <message>
        <source>--config takes a file, not an empty word</source>
        <translation>--config 需要一个文件，而不是空参数</translation>
    </message>
    <message>
        <source>--images takes a folder, not an empty word</source>
        <translation>--images 需要一个文件夹，而不是空参数</translation>
    </message>
    <message>
        <source>--host-width takes a number of pixels from 1 to 100000, not %1</source>
        <translation>--host-width 需要 1 到 100000 之间的像素数，而不是 %1</translation>
    </message>
    <message>
        <source>Lay the bar out in this many pixels, as a host of that width does.</source>
        <translation>按此像素宽度排布按钮栏，与该宽度的宿主相同。</translation>
    </message>
</context>
<context>
    <name>ImageRules</name>
    <message>
        <source>separator image %1</source>
        <translation>分隔图片 %1</translation>
    </message>
    <message>
        <source>the image folder %1 does not exist: no icon or separator image is shown</source>
        <translation>图片文件夹 %1 不存在：不显示任何图标或分隔图片</translation>
    </message>
    <message>
        <source>%1 is an absolute path: the module takes it as it stands, not from the image folder</source>
        <translation>%1 是绝对路径：模块按原样使用它，而不是从图片文件夹中取</translation>
    </message>
    <message>
        <source>%1 climbs out of the image folder with &quot;../&quot;</source>
        <translation>%1 用 &quot;../&quot; 跳出了图片文件夹</translation>
    </message>
    <message>
        <source>%1 does not exist (looked for %2)</source>
        <translation>%1 不存在（查找的是 %2）</translation>
    </message>
    <message>
        <source>%1 cannot be looked for: its folder cannot be read (%2): the module shows no image for it</source>
        <translation>%1 无法查找：其文件夹无法读取（%2）：模块不为它显示图片</translation>
    </message>
    <message>
        <source>%1 is not a regular file (%2): the module shows no image for it</source>
        <translation>%1 不是普通文件（%2）：模块不为它显示图片</translation>
    </message>
    <message>
        <source>%1 is empty (%2): the module shows no image for it</source>
        <translation>%1 是空文件（%2）：模块不为它显示图片</translation>
    </message>
    <message>
        <source>%1 would decode to %2 pixels (%3x%4), more than %5x%5 (%6): the module shows no image for it</source>
        <translation>%1 解码后将有 %2 个像素（%3x%4），超过 %5x%5（%6）：模块不为它显示图片</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image (%2)</source>
        <translation>%1 无法作为图片读取（%2）</translation>
    </message>
    <message>
        <source>%1 does not exist (looked for %2): did you mean %3?</source>
        <translation>%1 不存在（查找的是 %2）：是不是想写 %3？</translation>
    </message>
    <message>
        <source>%1 is an SVG that refers to other files, or too large to look through (%2): the module shows no image for it; put what it shows into it as data: URIs</source>
        <translation>%1 是引用了其他文件的 SVG，或大得无法检查（%2）：模块不为它显示图片；请把它显示的内容以 data: URI 嵌入其中</translation>
    </message>
</context>
<context>
    <name>LaidBack</name>
    <message>
        <source>%1 is the sample in this program&apos;s own tree %2: the next build or update lays it back over what is saved there.</source>
        <translation>%1 是本程序自身目录树 %2 中的示例：下次构建或更新会把它覆盖回去，保存在那里的内容会丢失。</translation>
    </message>
    <message>
        <source>%1 is in the build tree %2: the next build may lay it back or remove it, and what is saved there with it.</source>
        <translation>%1 位于构建目录树 %2 中：下次构建可能会把它覆盖回去或删除，保存在那里的内容也随之丢失。</translation>
    </message>
</context>
<context>
    <name>MergeQuestion</name>
    <message>
        <source>The separator</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <source>Entry &quot;%1&quot;</source>
        <translation>条目 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Entry &quot;%1&quot;, &quot;%2&quot;</source>
        <translation>条目 &quot;%1&quot; 的 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Both changed the same members</source>
        <translation>双方更改了相同的成员</translation>
    </message>
    <message numerus="yes">
        <source>Your design and the change made on disk to %1 both changed these (%n conflicts). Choose which to keep for each; the other is lost. Nothing is saved until each one is chosen.</source>
        <translation>
            <numerusform>你的设计和磁盘上对 %1 的更改都改动了以下内容（%n 处冲突）。请为每一处选择保留哪一方；另一方将丢失。每一处都选择之前不会保存任何内容。</numerusform>
        </translation>
    </message>
    <message>
        <source>Yours: %1</source>
        <translation>你的：%1</translation>
    </message>
    <message>
        <source>Theirs, on disk: %1</source>
        <translation>磁盘上的：%1</translation>
    </message>
    <message>
        <source>&amp;Join as chosen…</source>
        <translation>按所选合并(&amp;J)…</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts not chosen yet</source>
        <translation>
            <numerusform>还有 %n 处冲突未选择</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NewCommand</name>
    <message>
        <source>Makes a site&apos;s folder as a host reads it: DIR/data/model/ButtonGroupWidget.json, empty (a new
bar), and DIR/data/back_pixmap/ for its images. Then &apos;bgw-preview --config
DIR/data/model/ButtonGroupWidget.json&apos; designs the bar. An existing file is never replaced.</source>
        <translation>按宿主读取的结构建立站点文件夹：空的 DIR/data/model/ButtonGroupWidget.json（一个新按钮栏），
以及存放其图片的 DIR/data/back_pixmap/。然后用“bgw-preview --config
DIR/data/model/ButtonGroupWidget.json”设计按钮栏。已有的文件从不会被替换。</translation>
    </message>
    <message>
        <source>The new command.</source>
        <translation>new 命令。</translation>
    </message>
    <message>
        <source>The site&apos;s folder; it may exist already.</source>
        <translation>站点文件夹；可以已经存在。</translation>
    </message>
    <message>
        <source>give the site&apos;s folder to make</source>
        <translation>请给出要建立的站点文件夹</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>多余的参数 %1</translation>
    </message>
    <message>
        <source>%1 exists already; it is left as it is</source>
        <translation>%1 已经存在；保持原样</translation>
    </message>
    <message>
        <source>made %1 (an empty bar) and %2/</source>
        <translation>已建立 %1（空按钮栏）和 %2/</translation>
    </message>
    <message>
        <source>next: %1</source>
        <translation>下一步：%1</translation>
    </message>
    <message>
        <source>cannot make the image folder %1: %2</source>
        <translation>无法建立图片文件夹 %1：%2</translation>
    </message>
</context>
<context>
    <name>ParseHint</name>
    <message>
        <source>this looks like a comment: JSON has none</source>
        <translation>这看起来像注释：JSON 没有注释</translation>
    </message>
    <message>
        <source>a single quote: JSON strings and keys take double quotes</source>
        <translation>单引号：JSON 的字符串和键要用双引号</translation>
    </message>
    <message>
        <source>one &quot;%1&quot; too many: the file&apos;s object ends before it; delete it</source>
        <translation>多了一个 &quot;%1&quot;：文件的对象在它之前已结束；请删除它</translation>
    </message>
    <message>
        <source>one &quot;%1&quot; too many: the file&apos;s value ends before it; delete it</source>
        <translation>多了一个 &quot;%1&quot;：文件的值在它之前已结束；请删除它</translation>
    </message>
    <message>
        <source>the file&apos;s object ends here, and more follows: one &quot;}&quot; too many before this one closed it early</source>
        <translation>文件的对象在这里结束，后面却还有内容：在此之前多了一个 &quot;}&quot;，使对象提前结束</translation>
    </message>
    <message>
        <source>a missing closing quote: the string that starts here never ends</source>
        <translation>缺少右引号：从这里开始的字符串一直没有结束</translation>
    </message>
    <message>
        <source>a leading zero: JSON numbers have none; write %1, not %2</source>
        <translation>前导零：JSON 数字没有前导零；请写 %1，而不是 %2</translation>
    </message>
    <message>
        <source>a trailing comma: JSON allows no comma before &quot;}&quot;</source>
        <translation>多余的逗号：JSON 不允许在 &quot;}&quot; 之前有逗号</translation>
    </message>
    <message>
        <source>an unquoted key: JSON keys take double quotes</source>
        <translation>键没有引号：JSON 的键要用双引号</translation>
    </message>
    <message>
        <source>a missing colon: type &quot;:&quot; after the key, before its value</source>
        <translation>缺少冒号：请在键之后、值之前输入 &quot;:&quot;</translation>
    </message>
    <message>
        <source>a trailing comma: JSON allows no comma before &quot;]&quot;</source>
        <translation>多余的逗号：JSON 不允许在 &quot;]&quot; 之前有逗号</translation>
    </message>
    <message>
        <source>a missing closing quote: the string that starts here runs on into what follows; type the quote where it should end</source>
        <translation>缺少右引号：从这里开始的字符串一直延续到后面的内容；请在它应结束处输入引号</translation>
    </message>
    <message>
        <source>a missing comma: members are separated by &quot;,&quot;</source>
        <translation>缺少逗号：成员之间用 &quot;,&quot; 分隔</translation>
    </message>
    <message>
        <source>a missing comma: values are separated by &quot;,&quot;</source>
        <translation>缺少逗号：值之间用 &quot;,&quot; 分隔</translation>
    </message>
</context>
<context>
    <name>PathWalk</name>
    <message>
        <source>the folder %1 is not this user&apos;s own, and other users may change what is in it</source>
        <translation>文件夹 %1 不是本用户自己的，其他用户可以改动其中的内容</translation>
    </message>
    <message>
        <source>the link %1 is another user&apos;s, in a folder that other users may write; it is not followed</source>
        <translation>链接 %1 属于其他用户，位于其他用户可写的文件夹中；不跟随它</translation>
    </message>
</context>
<context>
    <name>PendingSave</name>
    <message>
        <source>cannot read %1 again before saving: %2</source>
        <translation>保存前无法再次读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 has %2 hard links; a save writes a new file under this name only and would part it from the others, so it is not saved (save a copy, or remove the other links first)</source>
        <translation>%1 有 %2 个硬链接；保存只以此名写入新文件，会使它与其他链接分离，因此不保存（请另存副本，或先删除其他链接）</translation>
    </message>
    <message>
        <source>cannot write %1: the save was not prepared</source>
        <translation>无法写入 %1：保存没有准备好</translation>
    </message>
    <message>
        <source>%1 changed on disk since it was read; it is not overwritten</source>
        <translation>%1 在读取后已在磁盘上被更改；不会被覆盖</translation>
    </message>
</context>
<context>
    <name>PreviewCommand</name>
    <message>
        <source>cannot use the module %1: %2</source>
        <translation>无法使用模块 %1：%2</translation>
    </message>
</context>
<context>
    <name>PreviewHost</name>
    <message>
        <source>. The module was built for Qt %1; this preview runs on Qt %2</source>
        <translation>。该模块是为 Qt %1 构建的；本预览运行于 Qt %2</translation>
    </message>
    <message>
        <source>%1 does not implement %2</source>
        <translation>%1 没有实现 %2</translation>
    </message>
    <message>
        <source>cannot write %1: there is no bar</source>
        <translation>无法写入 %1：没有按钮栏</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>放弃(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Edit mode</source>
        <translation>编辑模式(&amp;E)</translation>
    </message>
    <message>
        <source>Makes a new bar with createWidget(parent, editMode): in edit mode the buttons check but a press emits nothing</source>
        <translation>用 createWidget(parent, editMode) 新建按钮栏：编辑模式下按钮会选中，但按下不发出任何信号</translation>
    </message>
    <message>
        <source>&amp;Design</source>
        <translation>设计(&amp;D)</translation>
    </message>
    <message>
        <source>Design mode: change the bar&apos;s configuration here; the file is written on Save (not the module&apos;s editMode)</source>
        <translation>设计模式：在这里修改按钮栏的配置；保存时写入文件（不是模块的 editMode）</translation>
    </message>
    <message>
        <source>The index given to onButtonClicked and setCheckedButton; one outside the bar means the first button</source>
        <translation>传给 onButtonClicked 和 setCheckedButton 的索引；超出按钮栏的索引表示第一个按钮</translation>
    </message>
    <message>
        <source>P&amp;ress</source>
        <translation>按下(&amp;R)</translation>
    </message>
    <message>
        <source>onButtonClicked(int index): the button&apos;s signal, then it is checked</source>
        <translation>onButtonClicked(int index)：发出按钮的信号，然后选中它</translation>
    </message>
    <message>
        <source>Set chec&amp;ked</source>
        <translation>设为选中(&amp;K)</translation>
    </message>
    <message>
        <source>setCheckedButton(int index): checks the button, emits nothing</source>
        <translation>setCheckedButton(int index)：选中按钮，不发出信号</translation>
    </message>
    <message>
        <source>&amp;Query</source>
        <translation>查询(&amp;Q)</translation>
    </message>
    <message>
        <source>getCheckedButton(): the checked button&apos;s position, 0 when none is</source>
        <translation>getCheckedButton()：选中按钮的位置，没有选中时为 0</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>What the host hears and the calls it makes, and the module&apos;s log records</source>
        <translation>宿主收到的信号、宿主发出的调用，以及模块的日志记录</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Checker findings</source>
        <translation>检查结果</translation>
    </message>
    <message>
        <source>Checker</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>索引(&amp;I)</translation>
    </message>
    <message>
        <source>Show the entry</source>
        <translation>显示该条目</translation>
    </message>
    <message>
        <source>No recovery file: %1.</source>
        <translation>没有恢复文件：%1。</translation>
    </message>
    <message>
        <source>preview: %1</source>
        <translation>预览：%1</translation>
    </message>
    <message>
        <source>module log: %1 %2</source>
        <extracomment>The module&apos;s own log record: its level (INFO, ERROR) and message, as the module wrote them.</extracomment>
        <translation>模块日志：%1 %2</translation>
    </message>
    <message>
        <source>file: %1</source>
        <translation>文件：%1</translation>
    </message>
    <message>
        <source>images: %1</source>
        <translation>图片：%1</translation>
    </message>
    <message>
        <source>module: %1</source>
        <translation>模块：%1</translation>
    </message>
    <message>
        <source>%1[*] - ButtonGroupWidget preview</source>
        <translation>%1[*] - ButtonGroupWidget 预览</translation>
    </message>
    <message>
        <source> The bar shows %1, which this window&apos;s module reads; a preview with --config %2 shows the copy.</source>
        <translation>按钮栏显示的是本窗口的模块读取的 %1；用 --config %2 预览才显示副本。</translation>
    </message>
    <message>
        <source>Unsaved design</source>
        <translation>未保存的设计</translation>
    </message>
    <message>
        <source>The design of %1 is not saved.</source>
        <translation>%1 的设计尚未保存。</translation>
    </message>
    <message>
        <source> The bar may not show the design: %1.</source>
        <translation>按钮栏可能没有显示该设计：%1。</translation>
    </message>
    <message>
        <source> The bar shows the design once it is saved; with --config it shows it at once.</source>
        <translation>设计保存后按钮栏才显示它；用 --config 则立即显示。</translation>
    </message>
    <message>
        <source>Reloaded at %1. </source>
        <translation>已于 %1 重新加载。</translation>
    </message>
    <message>
        <source>Checker (%1)</source>
        <translation>检查 (%1)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 无法读取：%2。</translation>
    </message>
    <message>
        <source>A new bar: Add (%1) makes its first button; Save writes %2.</source>
        <translation>新按钮栏：添加（%1）建立第一个按钮；保存时写入 %2。</translation>
    </message>
    <message>
        <source>The file is missing: the module shows its error button.</source>
        <translation>文件不存在：模块显示错误按钮。</translation>
    </message>
    <message>
        <source>The file cannot be read: the module shows its error button.</source>
        <translation>文件无法读取：模块显示错误按钮。</translation>
    </message>
    <message>
        <source>The file does not parse: the module shows its error button.</source>
        <translation>文件无法解析：模块显示错误按钮。</translation>
    </message>
    <message>
        <source> No installed font draws %1: the bar shows boxes, and so may a host machine.</source>
        <translation>没有已安装的字体能绘制 %1：按钮栏显示方框，宿主机器上也可能如此。</translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>the counts of the file, as a sentence</comment>
        <translation>%1。</translation>
    </message>
    <message>
        <source> px</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>the bar&apos;s own</source>
        <extracomment>The host width field at 0: the bar as wide as it asks.</extracomment>
        <translation>按钮栏自身宽度</translation>
    </message>
    <message>
        <source>Lays the bar out in this many pixels, as a host of that width does</source>
        <translation>按此像素宽度排布按钮栏，与该宽度的宿主相同</translation>
    </message>
    <message>
        <source>Host &amp;width</source>
        <translation>宿主宽度(&amp;W)</translation>
    </message>
</context>
<context>
    <name>PrivateTree</name>
    <message>
        <source>cannot copy %1 to %2</source>
        <translation>无法把 %1 复制到 %2</translation>
    </message>
    <message>
        <source>cannot link %1 to %2</source>
        <translation>无法把 %1 链接到 %2</translation>
    </message>
    <message>
        <source>cannot replace %1 with the design</source>
        <translation>无法用设计替换 %1</translation>
    </message>
    <message>
        <source>cannot remove the design in %1</source>
        <translation>无法删除 %1 中的设计</translation>
    </message>
    <message>
        <source>cannot make the preview&apos;s private tree in %1: %2</source>
        <translation>无法在 %1 中建立预览的私有目录树：%2</translation>
    </message>
    <message>
        <source>cannot time the end of the preview; a stopped one may be left behind</source>
        <translation>无法为预览的结束计时；停止的预览可能会残留</translation>
    </message>
    <message>
        <source>cannot hand signal %1 on to the preview; the tree in %2 may be left behind</source>
        <translation>无法把信号 %1 转交给预览；%2 中的目录树可能会残留</translation>
    </message>
    <message>
        <source>cannot run %1: %2</source>
        <translation>无法运行 %1：%2</translation>
    </message>
    <message>
        <source>the preview did not end within %1 s of the signal handed on to it, so it was killed</source>
        <translation>预览在收到转交的信号后 %1 秒内没有结束，因此已被强行终止</translation>
    </message>
    <message>
        <source>the preview ended by signal %1 (%2)</source>
        <translation>预览被信号 %1（%2）终止</translation>
    </message>
    <message>
        <source>the temporary folder %1 is not used: %2; the private tree is made in %3</source>
        <translation>不使用临时文件夹 %1：%2；私有目录树建在 %3 中</translation>
    </message>
    <message>
        <source>no temporary folder that only this user may change: %1</source>
        <translation>没有只有本用户能改动的临时文件夹：%1</translation>
    </message>
</context>
<context>
    <name>PrivateTreeStart</name>
    <message>
        <source>no such file %1</source>
        <translation>没有文件 %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source>--config: no such file %1 (with a display, a new file opens in Design)</source>
        <translation>--config：没有文件 %1（有显示器时，新文件在设计中打开）</translation>
    </message>
</context>
<context>
    <name>ProcessSetup</name>
    <message>
        <source>--lang: no translation %1 in %2</source>
        <translation>--lang：%2 中没有 %1 的翻译</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[选项]</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>未知选项：%1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>“%1”后缺少值。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>“%1”后有多余的值。</translation>
    </message>
</context>
<context>
    <name>QJsonParseError</name>
    <message>
        <source>no error occurred</source>
        <translation>没有错误</translation>
    </message>
    <message>
        <source>unterminated object</source>
        <translation>对象没有结束</translation>
    </message>
    <message>
        <source>missing name separator</source>
        <translation>缺少名称分隔符</translation>
    </message>
    <message>
        <source>unterminated array</source>
        <translation>数组没有结束</translation>
    </message>
    <message>
        <source>missing value separator</source>
        <translation>缺少值分隔符</translation>
    </message>
    <message>
        <source>illegal value</source>
        <translation>非法的值</translation>
    </message>
    <message>
        <source>invalid termination by number</source>
        <translation>以数字非法结束</translation>
    </message>
    <message>
        <source>illegal number</source>
        <translation>非法的数字</translation>
    </message>
    <message>
        <source>invalid escape sequence</source>
        <translation>无效的转义序列</translation>
    </message>
    <message>
        <source>invalid UTF8 string</source>
        <translation>无效的 UTF8 字符串</translation>
    </message>
    <message>
        <source>unterminated string</source>
        <translation>字符串没有结束</translation>
    </message>
    <message>
        <source>object is missing after a comma</source>
        <translation>逗号之后缺少对象</translation>
    </message>
    <message>
        <source>too deeply nested document</source>
        <translation>文档嵌套太深</translation>
    </message>
    <message>
        <source>too large document</source>
        <translation>文档太大</translation>
    </message>
    <message>
        <source>garbage at the end of the document</source>
        <translation>文档末尾有多余内容</translation>
    </message>
</context>
<context>
    <name>RecoveryFile</name>
    <message>
        <source>it is no folder of its own</source>
        <translation>它不是一个独立的文件夹</translation>
    </message>
    <message>
        <source>cannot open the recovery folder %1: %2</source>
        <translation>无法打开恢复文件夹 %1：%2</translation>
    </message>
    <message>
        <source>the recovery folder %1 is not this user&apos;s own</source>
        <translation>恢复文件夹 %1 不属于此用户</translation>
    </message>
    <message>
        <source>the recovery folder %1 is open to others and cannot be closed: %2</source>
        <translation>恢复文件夹 %1 对他人开放且无法关闭：%2</translation>
    </message>
    <message>
        <source>cannot lock the recovery file %1: %2</source>
        <translation>无法锁定恢复文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot write the recovery file %1: %2</source>
        <translation>无法写入恢复文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot read the recovery folder %1: %2</source>
        <translation>无法读取恢复文件夹 %1：%2</translation>
    </message>
</context>
<context>
    <name>RecoveryQuestion</name>
    <message>
        <source>An earlier preview of %1 ended at %2 with a design that was not saved. Restore it?</source>
        <translation>之前对 %1 的预览于 %2 结束，留下了未保存的设计。要恢复它吗？</translation>
    </message>
    <message>
        <source>What the design changes in the file as it is now:
</source>
        <translation>该设计对文件现状所做的更改：
</translation>
    </message>
    <message>
        <source>The design (begun %1):
</source>
        <translation>该设计（开始于 %1）：
</translation>
    </message>
    <message>
        <source> It was kept by an earlier version of this program in %1, which did not record what the file held when the design began: restored, it replaces the file&apos;s text as it is now, as the details show, once you save.</source>
        <translation>它由本程序的早期版本保存在 %1 中，该版本没有记录设计开始时文件的内容：恢复后，一旦保存，它会替换文件现在的文本，如详细信息所示。</translation>
    </message>
    <message>
        <source>
Copied into the image folder on Save:</source>
        <translation>
保存时复制到图片文件夹：</translation>
    </message>
    <message>
        <source> The file cannot be read now (%1), so whether it changed since the design began is not known: restored, the design is kept apart from it.</source>
        <translation>文件现在无法读取（%1），因此不知道设计开始后它是否改变过：恢复后，设计与文件分开保存。</translation>
    </message>
    <message>
        <source> The file has changed since the design began: restored, the design is kept apart from it, and Save asks how to join the two.</source>
        <translation>设计开始后文件已改变：恢复后，设计与文件分开保存，保存时会询问如何合并两者。</translation>
    </message>
    <message>
        <source>
Changed in the file since:
</source>
        <translation>
此后文件中的更改：
</translation>
    </message>
    <message>
        <source>Restore the unsaved design?</source>
        <translation>恢复未保存的设计？</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>恢复(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Discard it</source>
        <translation>放弃它(&amp;D)</translation>
    </message>
    <message>
        <source>Restored the unsaved design; %1 changed since it began: Save asks how to join them.</source>
        <translation>已恢复未保存的设计；%1 在设计开始后已改变：保存时会询问如何合并。</translation>
    </message>
    <message>
        <source>Restored the unsaved design; Save writes it to %1.</source>
        <translation>已恢复未保存的设计；保存时写入 %1。</translation>
    </message>
    <message>
        <source> Not to be found any more, so not copied in: %1; Browse… for them again.</source>
        <translation>已找不到，因此未复制：%1；请重新“浏览…”选取。</translation>
    </message>
</context>
<context>
    <name>SaveFlow</name>
    <message>
        <source>Not saved: %1.</source>
        <translation>未保存：%1。</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>%1 or the design does not parse, so they cannot be joined member by member</source>
        <translation>%1 或设计无法解析，因此无法逐个成员合并</translation>
    </message>
    <message>
        <source>The file is as it was: Overwrite… or Save elsewhere… keeps your design.</source>
        <translation>文件保持原样：“覆盖…”或“另存到别处…”可保留你的设计。</translation>
    </message>
    <message>
        <source>The file is as it was.</source>
        <translation>文件保持原样。</translation>
    </message>
    <message>
        <source>Your changes are given up for the file&apos;s; nothing to save.</source>
        <translation>你的更改已让位于文件中的更改；没有需要保存的内容。</translation>
    </message>
    <message>
        <source>Your changes joined with %1 as it is now; these lines change:</source>
        <translation>你的更改已与 %1 的当前内容合并；以下行会更改：</translation>
    </message>
    <message numerus="yes">
        <source>Your changes joined with %1 as it is now, %n of yours given up for the file&apos;s; these lines change:</source>
        <translation>
            <numerusform>你的更改已与 %1 的当前内容合并，其中 %n 处改为采用文件中的值；以下行会更改：</numerusform>
        </translation>
    </message>
    <message>
        <source>Save %1?</source>
        <translation>保存 %1？</translation>
    </message>
    <message>
        <source>Changes to %1</source>
        <translation>对 %1 的更改</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>And these images are copied into %1: %2.</source>
        <translation>并且以下图片会复制到 %1：%2。</translation>
    </message>
    <message>
        <source>%1 changed on disk while Save waited for the other save; Save again shows the change</source>
        <translation>保存等待另一次保存时，%1 已在磁盘上被更改；再次保存会显示该更改</translation>
    </message>
    <message>
        <source>The file is as the other save left it.</source>
        <translation>文件保持另一次保存后的样子。</translation>
    </message>
    <message>
        <source>Nothing is written.</source>
        <translation>什么也没有写入。</translation>
    </message>
    <message>
        <source>Made %1; its images go to %2.</source>
        <translation>已建立 %1；其图片存放到 %2。</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>已保存 %1。</translation>
    </message>
    <message>
        <source>cannot copy %1: %2</source>
        <translation>无法复制 %1：%2</translation>
    </message>
    <message>
        <source>%1 holds another %2 by now; it is not replaced</source>
        <translation>%1 中现在已有另一个 %2；不会被替换</translation>
    </message>
    <message>
        <source>The file changed</source>
        <translation>文件已改变</translation>
    </message>
    <message>
        <source>%1 changed on disk since it was loaded. It is not overwritten. Your changes can be joined with it, member by member, each member both changed chosen by you. Overwrite shows what it loses first; Reload drops your changes.</source>
        <translation>%1 在加载后已在磁盘上被更改，不会被覆盖。你的更改可以逐个成员地与它合并，两边都改过的成员由你选择。“覆盖”会先显示将丢失的内容；“重新加载”会丢弃你的更改。</translation>
    </message>
    <message>
        <source>Changed on disk:
</source>
        <translation>磁盘上的更改：
</translation>
    </message>
    <message>
        <source>&amp;Apply my changes…</source>
        <translation>应用我的更改(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Overwrite…</source>
        <translation>覆盖(&amp;O)…</translation>
    </message>
    <message>
        <source>Save &amp;elsewhere…</source>
        <translation>保存到别处(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>重新加载(&amp;R)</translation>
    </message>
    <message>
        <source>Overwrite %1?</source>
        <translation>覆盖 %1？</translation>
    </message>
    <message>
        <source>%1 is replaced by your design: the lines marked - are lost, the change made on disk among them.</source>
        <translation>%1 将被你的设计替换：标有 - 的行会丢失，其中包括磁盘上所做的更改。</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>覆盖(&amp;O)</translation>
    </message>
    <message>
        <source>Save into a file the build lays back?</source>
        <translation>保存到构建会覆盖回去的文件中？</translation>
    </message>
    <message>
        <source> Save a copy of the design elsewhere instead?</source>
        <translation>改为把设计另存一份到别处吗？</translation>
    </message>
    <message>
        <source>Save a co&amp;py…</source>
        <translation>另存副本(&amp;P)…</translation>
    </message>
    <message>
        <source>Save &amp;here</source>
        <translation>保存在这里(&amp;H)</translation>
    </message>
    <message>
        <source>Nothing to save.</source>
        <translation>没有要保存的内容。</translation>
    </message>
    <message>
        <source>%1 is made with these lines:</source>
        <translation>%1 将以下列内容建立：</translation>
    </message>
    <message>
        <source>These lines of %1 change:</source>
        <translation>%1 的下列行会改变：</translation>
    </message>
    <message>
        <source>Save a copy as</source>
        <translation>另存副本为</translation>
    </message>
    <message>
        <source>Configuration (*.json)</source>
        <translation>配置 (*.json)</translation>
    </message>
    <message>
        <source>%1 is the file this window designs; Save… writes it</source>
        <translation>%1 是本窗口正在设计的文件；“保存…”会写入它</translation>
    </message>
    <message>
        <source>Save… (%1) shows what changes first.</source>
        <translation>“保存…”（%1）会先显示要更改的内容。</translation>
    </message>
    <message>
        <source>The copy is not made.</source>
        <translation>副本没有建立。</translation>
    </message>
    <message>
        <source>Saved a copy as %1: this window designs it from now on; %2 is as it was.%3%4</source>
        <translation>已另存副本为 %1：本窗口从此设计它；%2 保持原样。%3%4</translation>
    </message>
    <message>
        <source> Its images went to %1.</source>
        <translation>其图片已存放到 %1。</translation>
    </message>
    <message>
        <source>Reload and drop the design?</source>
        <translation>重新加载并丢弃设计？</translation>
    </message>
    <message>
        <source>Reloading reads %1 as it is on disk and drops the unsaved design (%2).</source>
        <translation>重新加载会按磁盘上的样子读取 %1，并丢弃未保存的设计（%2）。</translation>
    </message>
    <message>
        <source>&amp;Reload and drop</source>
        <translation>重新加载并丢弃(&amp;R)</translation>
    </message>
    <message>
        <source>Reloaded %1.</source>
        <translation>已重新加载 %1。</translation>
    </message>
    <message>
        <source>cannot make the image folder %1: %2</source>
        <translation>无法建立图片文件夹 %1：%2</translation>
    </message>
</context>
<context>
    <name>SaveTarget</name>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 是文件夹，不是文件</translation>
    </message>
    <message>
        <source>no such file %1</source>
        <translation>没有文件 %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 is a link; it is not followed</source>
        <translation>%1 是链接；不跟随</translation>
    </message>
    <message>
        <source>%1 was replaced by a link while it was read</source>
        <translation>%1 在读取时被替换成了链接</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 大于 %2 字节</translation>
    </message>
    <message>
        <source>%1 is not saved: every user may write in the folder %2, which is not sticky, so another user could put a file of their own in its place as it is saved (save it in a folder of your own, or make this one sticky with chmod +t)</source>
        <translation>%1 未保存：所有用户都可以写文件夹 %2，且它没有粘滞位，保存时其他用户可以把自己的文件放到它的位置（请保存到自己的文件夹中，或用 chmod +t 为该文件夹设置粘滞位）</translation>
    </message>
</context>
<context>
    <name>SaveWait</name>
    <message>
        <source>Another program</source>
        <translation>另一个程序</translation>
    </message>
    <message>
        <source>Waiting for another save</source>
        <translation>正在等待另一次保存</translation>
    </message>
    <message>
        <source>%1 is saving in %2. This save goes on as soon as that one is done; nothing is written until then.</source>
        <translation>%1 正在 %2 中保存。那次保存一结束，本次保存就继续；在此之前什么也不写入。</translation>
    </message>
    <message>
        <source>Save was cancelled while %1 held the writers&apos; lock of %2</source>
        <translation>在 %1 持有 %2 的写入锁时，保存被取消</translation>
    </message>
</context>
<context>
    <name>SchemaCommand</name>
    <message>
        <source>Prints the configuration file&apos;s JSON Schema (draft 2020-12).</source>
        <translation>打印配置文件的 JSON Schema（draft 2020-12）。</translation>
    </message>
    <message>
        <source>The schema command.</source>
        <translation>schema 命令。</translation>
    </message>
    <message>
        <source>Write it to this file instead.</source>
        <translation>改为写入此文件。</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>多余的参数 %1</translation>
    </message>
</context>
<context>
    <name>SiteSearch</name>
    <message>
        <source>cannot search the folder (%1): the configurations in it are not checked</source>
        <translation>无法搜索该文件夹（%1）：其中的配置未被检查</translation>
    </message>
    <message>
        <source>the link leads to itself (%1): nothing below it is searched</source>
        <translation>该链接指向自身（%1）：其下不做搜索</translation>
    </message>
    <message>
        <source>the link leads back to a folder above it: it is not searched again</source>
        <translation>该链接指回其上层文件夹：不再重复搜索</translation>
    </message>
    <message>
        <source>cannot search the folder to its end (%1): configurations in it may not be checked</source>
        <translation>无法把该文件夹搜索完（%1）：其中的配置可能未被检查</translation>
    </message>
    <message>
        <source>no configuration in this folder (looked for data/model/ButtonGroupWidget.json and model/*.json beside back_pixmap/)</source>
        <translation>该文件夹中没有配置（查找了 data/model/ButtonGroupWidget.json 和 back_pixmap/ 旁的 model/*.json）</translation>
    </message>
</context>
<context>
    <name>TemporaryCopy</name>
    <message>
        <source>cannot write %1: the folder %2 is read-only for this user</source>
        <translation>无法写入 %1：文件夹 %2 对此用户只读</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot keep %1&apos;s owner %2 and group %3 (%4); it is not saved</source>
        <translation>无法保留 %1 的所有者 %2 和用户组 %3（%4）；未保存</translation>
    </message>
    <message>
        <source>removed %1, a temporary copy an interrupted save left behind</source>
        <translation>已删除 %1，这是中断的保存留下的临时副本</translation>
    </message>
    <message>
        <source>cannot write %1: another file was put in place of the new copy in %2 as it was saved; the save is not done</source>
        <translation>无法写入 %1：保存时 %2 中的新副本被换成了另一个文件；未完成保存</translation>
    </message>
</context>
</TS>
