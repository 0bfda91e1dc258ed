<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>qm::CommandLine</name>
    <message>
        <source>このバージョンはセットアップファイルをまだ開けません: %1</source>
        <translation>This version cannot open setup files yet: %1</translation>
    </message>
</context>
<context>
    <name>qm::ErrorBox</name>
    <message>
        <source>予期しないエラーです</source>
        <translation>Unexpected error</translation>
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
    <name>qm::TRecordPanel</name>
    <message>
        <source>エクスポートするデータがありません</source>
        <translation>Nothing has been recorded yet</translation>
    </message>
    <message>
        <source>&apos;%1&apos; に書き込めません: %2</source>
        <translation>Could not write &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>項目名に表示されたデータを記録します</source>
        <translation>Record the parameter shown under Select</translation>
    </message>
    <message>
        <source>RCM98 ver2.0 PRT形式 (*.PRT)</source>
        <translation>RCM98 ver2.0 PRT format (*.PRT)</translation>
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
</context>
</TS>
