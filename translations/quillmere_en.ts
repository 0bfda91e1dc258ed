<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>qm::EditHistory</name>
    <message>
        <source>セットアップを開く</source>
        <translation>Open Setup</translation>
    </message>
    <message>
        <source>元に戻す: %1(&amp;U)</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し: %1(&amp;R)</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>CH%1 貼り付け</source>
        <translation>CH%1 Paste</translation>
    </message>
    <message>
        <source>CH%1 初期値に戻す</source>
        <translation>CH%1 Reset</translation>
    </message>
    <message numerus="yes">
        <source>%n パートに貼り付け</source>
        <translation>
            <numerusform>Paste to %n part</numerusform>
            <numerusform>Paste to %n parts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n パートを初期値に戻す</source>
        <translation>
            <numerusform>Reset %n part</numerusform>
            <numerusform>Reset %n parts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::ErrorBox</name>
    <message>
        <source>予期しないエラーです</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>&apos;%1&apos; に書き込めません: %2</source>
        <translation>Could not write &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>qm::MidiMonitor</name>
    <message>
        <source>MIDIモニタ</source>
        <translation>MIDI Monitor</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>SysEx メッセージ (*.syx)</source>
        <translation>SysEx messages (*.syx)</translation>
    </message>
    <message>
        <source>テキスト (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>モニタの内容を保存</source>
        <translation>Save the Monitor&apos;s Rows</translation>
    </message>
    <message>
        <source>ドライバのエラー: %1</source>
        <translation>Driver error: %1</translation>
    </message>
    <message>
        <source>メッセージ</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>「Rec」で記録したパラメータの一覧です。SMF 形式と PRT 形式の出力はこの一覧を書き出します。</source>
        <translation>The parameter changes &quot;Rec&quot; recorded. The SMF and PRT exports write this list.</translation>
    </message>
    <message>
        <source>最後の記録を削除</source>
        <translation>Delete Last Entry</translation>
    </message>
    <message>
        <source>保存するメッセージがありません。</source>
        <translation>There are no messages to save.</translation>
    </message>
    <message>
        <source>プログラムが MIDI システムに渡したメッセージ (→) と、MIDI 入力から受け取ったメッセージ (←) の一覧です。送ったものを楽器が受け取ったかどうかは分かりません。</source>
        <translation>The messages the program handed to the MIDI system (→) and those it received on the MIDI input (←). Whether the instrument received what was sent is not known.</translation>
    </message>
    <message>
        <source>メッセージの一覧</source>
        <translation>Message list</translation>
    </message>
    <message>
        <source>記録の一覧</source>
        <translation>Record list</translation>
    </message>
</context>
<context>
    <name>qm::MonitorModel</name>
    <message>
        <source>(送信せず: MIDI オフ)</source>
        <translation>(not sent: MIDI off)</translation>
    </message>
    <message>
        <source>(送信せず: ポートなし)</source>
        <translation>(not sent: no port)</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>バイト</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>意味</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>(置き換え)</source>
        <translation>(replaced)</translation>
    </message>
    <message>
        <source>Quillmere (仮想ポート)</source>
        <translation>Quillmere (virtual port)</translation>
    </message>
    <message>
        <source>(反映)</source>
        <translation>(followed)</translation>
    </message>
    <message>
        <source>(スルー)</source>
        <translation>(thru)</translation>
    </message>
    <message>
        <source>(無視)</source>
        <translation>(ignored)</translation>
    </message>
    <message numerus="yes">
        <source>(破損したメッセージ %n 件を破棄)</source>
        <translation>
            <numerusform>(%n damaged message dropped)</numerusform>
            <numerusform>(%n damaged messages dropped)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(処理が追いつかずメッセージ %n 件を破棄)</source>
        <translation>
            <numerusform>(%n message dropped: too many at once)</numerusform>
            <numerusform>(%n messages dropped: too many at once)</numerusform>
        </translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>(再接続しました)</source>
        <translation>(reconnected)</translation>
    </message>
</context>
<context>
    <name>qm::PageOpener</name>
    <message>
        <source>ページを開けません。
ブラウザでこのアドレスを開いてください:
%1</source>
        <translation>Could not open the page.
Open this address in a browser:
%1</translation>
    </message>
</context>
<context>
    <name>qm::PartsModel</name>
    <message>
        <source>%1 (表示中)</source>
        <translation>%1 (shown)</translation>
    </message>
    <message>
        <source>ダブルクリックか Enter でマルチページに表示します</source>
        <translation>Double-click or Enter shows this part on the multi page</translation>
    </message>
    <message>
        <source>%1 (MIDIラーン待ち)</source>
        <translation>%1 (waiting for MIDI Learn)</translation>
    </message>
</context>
<context>
    <name>qm::RecordModel</name>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>意味</source>
        <translation>Meaning</translation>
    </message>
</context>
<context>
    <name>qm::SettingsError</name>
    <message>
        <source>&apos;%1&apos; のデータ型が不正です</source>
        <translation>Stored value &apos;%1&apos; has the wrong type</translation>
    </message>
    <message>
        <source>&apos;%1&apos; の設定に失敗しました</source>
        <translation>Could not store &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>qm::SetupDocument</name>
    <message>
        <source>セットアップへの変更を保存しますか?</source>
        <translation>Save changes to the setup?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; が見つかりません。最近使ったセットアップから削除しました。</source>
        <translation>&apos;%1&apos; was not found. It was removed from the recent setups.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を開けません: %2</source>
        <translation>Could not open &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>セットアップを開く</source>
        <translation>Open Setup</translation>
    </message>
    <message>
        <source>セットアップ (*.syx *.mid *.prt)</source>
        <translation>Setups (*.syx *.mid *.prt)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>セットアップ (SysEx) (*.syx)</source>
        <translation>Setup (SysEx) (*.syx)</translation>
    </message>
    <message>
        <source>Standard MIDI File (*.mid)</source>
        <translation>Standard MIDI File (*.mid)</translation>
    </message>
    <message>
        <source>セットアップを保存</source>
        <translation>Save Setup</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます (1 MiB まで)</source>
        <translation>The file is too large (1 MiB at most)</translation>
    </message>
    <message>
        <source>ファイルが空です</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>SysEx ファイルでも MIDI ファイルでもありません</source>
        <translation>Not a SysEx or MIDI file</translation>
    </message>
    <message>
        <source>%1 番目の SysEx メッセージに終わりのバイト (F7) がありません</source>
        <translation>SysEx message %1 has no end byte (F7)</translation>
    </message>
    <message>
        <source>SysEx メッセージの外にデータがあります (%1 バイト目)</source>
        <translation>Data outside a SysEx message (byte %1)</translation>
    </message>
    <message>
        <source>MIDI ファイルのチャンクがファイルの終わりを越えています</source>
        <translation>A chunk of the MIDI file reaches past the end of the file</translation>
    </message>
    <message>
        <source>MIDI ファイルに 4 バイトを超える可変長数値があります (%1 バイト目)</source>
        <translation>The MIDI file holds a variable-length number longer than four bytes (byte %1)</translation>
    </message>
    <message>
        <source>フォーマット %1 の MIDI ファイルは開けません</source>
        <translation>MIDI files of format %1 cannot be opened</translation>
    </message>
    <message>
        <source>MIDI ファイルが壊れています (%1 バイト目)</source>
        <translation>The MIDI file is damaged (byte %1)</translation>
    </message>
    <message>
        <source>PRT ファイルが壊れています (%1 バイト目)</source>
        <translation>The PRT file is damaged (byte %1)</translation>
    </message>
    <message>
        <source>%1 番目のメッセージ: %2 の値 %3 が範囲 %4～%5 の外です</source>
        <translation>Message %1: value %3 of %2 is outside %4 to %5</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message numerus="yes">
        <source>%n 件のメッセージを読み飛ばしました</source>
        <translation>
            <numerusform>%n message was skipped</numerusform>
            <numerusform>%n messages were skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>この音源のパラメータが含まれていません</source>
        <translation>it holds no parameter of this instrument</translation>
    </message>
</context>
<context>
    <name>qm::TControllerList</name>
    <message>
        <source>コントローラの割り当て</source>
        <translation>Controller Assignments</translation>
    </message>
    <message>
        <source>コントローラ</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>割り当て先</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>選択した割り当てを解除(&amp;F)</source>
        <translation>&amp;Forget Selected</translation>
    </message>
    <message>
        <source>すべて解除(&amp;A)</source>
        <translation>Forget &amp;All</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 (表示中のパート)</source>
        <translation>%1 (shown part)</translation>
    </message>
</context>
<context>
    <name>qm::TEffectPage</name>
    <message>
        <source>エフェクトバランス 1</source>
        <translation>Effect balance 1</translation>
    </message>
    <message>
        <source>エフェクトバランス 2</source>
        <translation>Effect balance 2</translation>
    </message>
    <message>
        <source>モジュレーションソース</source>
        <translation>Modulation source</translation>
    </message>
    <message>
        <source>モジュレーション量</source>
        <translation>Modulation amount</translation>
    </message>
    <message>
        <source>配置を Parallel3 にします</source>
        <translation>Sets the placement to Parallel3</translation>
    </message>
</context>
<context>
    <name>qm::TForm1</name>
    <message>
        <source>ＣＨを順送りに出します。</source>
        <translation>Next part</translation>
    </message>
    <message>
        <source>ＣＨを逆送りに進めます。</source>
        <translation>Previous part</translation>
    </message>
    <message>
        <source>現在のパラメータを初期値にします</source>
        <translation>Reset this part to its defaults</translation>
    </message>
    <message>
        <source>MIDI 送信</source>
        <translation>Send MIDI</translation>
    </message>
    <message>
        <source>MIDI 出力デバイス</source>
        <translation>MIDI output device</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New Recording</translation>
    </message>
    <message>
        <source>SMF型式に出力(&amp;E)</source>
        <translation>&amp;Export Recording as SMF...</translation>
    </message>
    <message>
        <source>PRT形式に出力(&amp;P)</source>
        <translation>Export Recording as &amp;PRT...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Quillmere...</translation>
    </message>
    <message>
        <source>セットアップを開く(&amp;O)...</source>
        <translation>&amp;Open Setup...</translation>
    </message>
    <message>
        <source>最近使ったセットアップ(&amp;R)</source>
        <translation>&amp;Recent Setups</translation>
    </message>
    <message>
        <source>セットアップを保存(&amp;S)</source>
        <translation>&amp;Save Setup</translation>
    </message>
    <message>
        <source>セットアップに名前を付けて保存(&amp;A)...</source>
        <translation>Save Setup &amp;As...</translation>
    </message>
    <message>
        <source>MIDI(&amp;M)</source>
        <translation>&amp;MIDI</translation>
    </message>
    <message>
        <source>全パラメータを送信(&amp;S)</source>
        <translation>&amp;Send All Parameters</translation>
    </message>
    <message>
        <source>MIDIモニタ(&amp;M)</source>
        <translation>MIDI &amp;Monitor</translation>
    </message>
    <message>
        <source>テストノート(&amp;N)</source>
        <translation>Test &amp;Note</translation>
    </message>
    <message>
        <source>ケーブルの速度に合わせて送る(&amp;P)</source>
        <translation>&amp;Pace Sends to Cable Speed</translation>
    </message>
    <message>
        <source>Quillmere (仮想ポート)</source>
        <translation>Quillmere (virtual port)</translation>
    </message>
    <message>
        <source>デバイス一覧を更新(&amp;U)</source>
        <translation>&amp;Update Device List</translation>
    </message>
    <message>
        <source> (切断)</source>
        <translation> (disconnected)</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>パートをコピー(&amp;C)</source>
        <translation>&amp;Copy Part</translation>
    </message>
    <message>
        <source>パートに貼り付け(&amp;P)</source>
        <translation>&amp;Paste to Parts</translation>
    </message>
    <message>
        <source>パートを初期値に戻す(&amp;D)</source>
        <translation>Reset Parts to &amp;Defaults</translation>
    </message>
    <message>
        <source>全パート一覧(&amp;P)</source>
        <translation>All &amp;Parts</translation>
    </message>
    <message>
        <source>ユーザーガイド(&amp;G)</source>
        <translation>User &amp;Guide</translation>
    </message>
    <message>
        <source>次のパート</source>
        <translation>Next part</translation>
    </message>
    <message>
        <source>前のパート</source>
        <translation>Previous part</translation>
    </message>
    <message>
        <source>表示中のパート: CH%1</source>
        <translation>Part shown: CH%1</translation>
    </message>
</context>
<context>
    <name>qm::TInputMenu</name>
    <message>
        <source>Quillmere (仮想ポート)</source>
        <translation>Quillmere (virtual port)</translation>
    </message>
    <message>
        <source>グローバルチャンネル(&amp;G)</source>
        <translation>&amp;Global Channel</translation>
    </message>
    <message>
        <source>MIDI入力(&amp;I)</source>
        <translation>MIDI &amp;Input</translation>
    </message>
    <message>
        <source>受信した変更を反映(&amp;F)</source>
        <translation>&amp;Follow Received Changes</translation>
    </message>
    <message>
        <source>MIDIスルー(&amp;T)</source>
        <translation>MIDI &amp;Thru</translation>
    </message>
    <message>
        <source>スルーを表示中のパートへ(&amp;D)</source>
        <translation>Thru to the &amp;Displayed Part</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source> (切断)</source>
        <translation> (disconnected)</translation>
    </message>
</context>
<context>
    <name>qm::TLearning</name>
    <message>
        <source>コントローラの割り当て(&amp;A)...</source>
        <translation>Controller &amp;Assignments...</translation>
    </message>
    <message>
        <source>コントローラのピックアップ(&amp;K)</source>
        <translation>Controller Pic&amp;k-up</translation>
    </message>
    <message>
        <source>MIDIラーン: 割り当てるコントローラを動かしてください (Escで取り消し)</source>
        <translation>MIDI Learn: move a controller to assign it (Esc cancels)</translation>
    </message>
    <message>
        <source>MIDIラーン</source>
        <translation>MIDI Learn</translation>
    </message>
    <message>
        <source>MIDIラーンを解除</source>
        <translation>Forget MIDI Learn</translation>
    </message>
    <message>
        <source>MIDIラーンを取り消しました</source>
        <translation>MIDI Learn cancelled</translation>
    </message>
</context>
<context>
    <name>qm::TMultiPage</name>
    <message>
        <source>「Select」に出して「Rec」で記録するパラメータを選びます</source>
        <translation>Chooses the parameter shown in Select, which Rec records</translation>
    </message>
    <message>
        <source>音色名の表を切り替えます</source>
        <translation>Switches the tone name map</translation>
    </message>
</context>
<context>
    <name>qm::TOKRightDlg</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Quillmere</translation>
    </message>
    <message>
        <source>対応機種: KORG 05R/W, X5/X5DR</source>
        <translation>For the KORG 05R/W and X5/X5DR</translation>
    </message>
    <message>
        <source>MIT ライセンスで配布しています</source>
        <translation>Distributed under the MIT License</translation>
    </message>
</context>
<context>
    <name>qm::TPartsCommands</name>
    <message numerus="yes">
        <source>貼り付けられるのは 8 個の数です (Tone から Bend Range まで、タブ区切り)。クリップボードには %n 個の値があります。</source>
        <translation>
            <numerusform>Only 8 numbers can be pasted (Tone to Bend Range, tab-separated). The clipboard holds %n value.</numerusform>
            <numerusform>Only 8 numbers can be pasted (Tone to Bend Range, tab-separated). The clipboard holds %n values.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 番目の値 (%2) 「%3」は整数ではありません。</source>
        <translation>Value %1 (%2) &quot;%3&quot; is not a whole number.</translation>
    </message>
    <message>
        <source>%1 番目の値 (%2) %3 は範囲外です (%4 から %5 まで)。</source>
        <translation>Value %1 (%2) %3 is out of range (%4 to %5).</translation>
    </message>
</context>
<context>
    <name>qm::TPartsOverview</name>
    <message>
        <source>全パート一覧</source>
        <translation>All Parts</translation>
    </message>
    <message>
        <source>入力: %1</source>
        <translation>Typed: %1</translation>
    </message>
    <message>
        <source>%1: 「%2」は数ではありません</source>
        <translation>%1: &quot;%2&quot; is not a number</translation>
    </message>
    <message>
        <source>%1: %2 は範囲外です (%3 から %4 まで)</source>
        <translation>%1: %2 is out of range (%3 to %4)</translation>
    </message>
    <message>
        <source>%1: 数を入力してから Enter を押してください</source>
        <translation>%1: type a number, then press Enter</translation>
    </message>
    <message>
        <source>MIDIラーン: 割り当てるコントローラを動かしてください (Escで取り消し)</source>
        <translation>MIDI Learn: move a controller to assign it (Esc cancels)</translation>
    </message>
</context>
<context>
    <name>qm::TRecordPanel</name>
    <message>
        <source>エクスポートするデータがありません</source>
        <translation>Nothing has been recorded yet</translation>
    </message>
    <message>
        <source>項目名に表示されたデータを記録します</source>
        <translation>Record the parameter shown under Select</translation>
    </message>
    <message>
        <source>RCM98 ver2.0 PRT形式 (*.PRT)</source>
        <translation>RCM98 ver2.0 PRT format (*.PRT)</translation>
    </message>
    <message>
        <source>残り記録数</source>
        <translation>Entries left</translation>
    </message>
    <message>
        <source>残り記録数 %1。項目名に表示されたデータを記録します</source>
        <translation>Entries left: %1. Record the parameter shown under Select</translation>
    </message>
    <message>
        <source>残り記録数 %1</source>
        <translation>Entries left: %1</translation>
    </message>
</context>
<context>
    <name>qm::TTestNote</name>
    <message>
        <source>テストノート (押している間だけ鳴ります)</source>
        <translation>Test note (sounds while held)</translation>
    </message>
    <message>
        <source>テストノート</source>
        <translation>Test note</translation>
    </message>
</context>
<context>
    <name>qm::TTonePicker</name>
    <message>
        <source>音色の選択</source>
        <translation>Choose a Tone</translation>
    </message>
    <message>
        <source>絞り込み (例: piano, A04)</source>
        <translation>Filter (e.g. piano, A04)</translation>
    </message>
    <message>
        <source>音色の絞り込み</source>
        <translation>Filter tones</translation>
    </message>
    <message>
        <source>音色の一覧</source>
        <translation>Tone list</translation>
    </message>
</context>
<context>
    <name>qm::TUserGuide</name>
    <message>
        <source>ユーザーガイド</source>
        <translation>User Guide</translation>
    </message>
    <message>
        <source>検索 (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
    <message>
        <source>ガイドの中を検索</source>
        <translation>Find in the guide</translation>
    </message>
    <message>
        <source>前へ</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>次へ</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>末尾から続けて検索しました</source>
        <translation>Continued from the end</translation>
    </message>
    <message>
        <source>先頭から続けて検索しました</source>
        <translation>Continued from the top</translation>
    </message>
    <message>
        <source>「%1」は見つかりません</source>
        <translation>&quot;%1&quot; was not found</translation>
    </message>
</context>
<context>
    <name>qm::UnsavedSetup</name>
    <message>
        <source>未保存のセットアップ (%1)</source>
        <translation>Unsaved setup (%1)</translation>
    </message>
</context>
</TS>
