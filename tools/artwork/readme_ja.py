"""ReadMe.txt of the distribution, in Japanese.

Written as UTF-8 with a byte-order mark and CRLF line ends: that is what
Windows Notepad needs to show it right on every version, and the installer
opens it with the default program for .txt files.
"""

LICENSE_EN = """\
MIT License

Copyright (c) 2026 The Zelvato developers

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""

TEXT = """\
==============================================================
  Zelvato  エレベーター スクリーンセーバー
==============================================================

■ Zelvato について

  Zelvato は、ビルの断面をながめるアニメーションのスクリーンセーバーです。
  地下 1 階と地上 5 階のビルに、エレベーターが 1 台。
  各階に人がやって来て、呼びボタンを押し、列に並び、
  エレベーターに乗って行き先の階で降りていきます。
  ビルの後ろの風景写真は 1 分ごとに変わり、屋上には人が立っています。

  キーを押すか、マウスのボタンを押すか、マウスを動かすと終了します。


■ 配布ファイル

  ZelvatoSetUp.exe    インストーラー
  Zelvato.scr         スクリーンセーバー本体
  ReadMe.txt          このファイル
  ZelvatoData\\        画像データのフォルダー（11 ファイル）
    tenbo0.jpg ～ tenbo5.jpg   背景の風景写真（6 枚）
                               夜の街、夕暮れの港、夜明けの山、
                               夕日の海、雪の町、星空の丘
    Hito0.bmp  ～ Hito4.bmp    人物の絵（5 枚）
                               Hito0～Hito3 はビルの利用者として、
                               Hito4 は屋上の人物としてだけ登場します


■ インストール

  1. 配布ファイルをすべて同じフォルダーに展開します。
     ZelvatoData フォルダーも、ZelvatoSetUp.exe と同じ場所に置いてください。
  2. ZelvatoSetUp.exe を実行します。
     Windows フォルダーへの書き込みには管理者の権限が必要なので、
     「ユーザー アカウント制御」の確認画面が表示されます。
     「はい」を押して許可してください。管理者のパスワードを
     求められたときは、その PC の管理者に入力を頼んでください。
  3. 「インストール」ボタンを押します。
     Zelvato.scr と ZelvatoData フォルダー（画像 11 ファイル）が
     Windows フォルダー（通常は C:\\Windows）にコピーされます。
  4. インストールが終わると、このファイルが開きます。

  確認画面で「いいえ」を押すと、インストーラーは起動せず、
  何もインストールされません。もう一度 ZelvatoSetUp.exe を実行して、
  今度は「はい」を押してください。

  インストーラーはレジストリや設定ファイルに何も書き込みません。
  「キャンセル」ボタンを押すと、何もせずに終了します。


■ インストールに失敗したとき

  スクリーンセーバーの動作に必要なファイルが 1 つでも
  インストールできなかったときは、
  「Zelvatoのインストールに失敗しました。」と表示されます。
  次の点を確かめてから、もう一度インストールしてください。

  ・配布フォルダーに Zelvato.scr があること。
  ・配布フォルダーの ZelvatoData に画像 11 ファイルがそろっていること。
    画像が 1 枚でも足りないと、スクリーンセーバーが正しく動かないため
    失敗になります。ただし、Windows フォルダーの ZelvatoData に
    同じ名前の画像がすでにあれば、その画像がそのまま使われます。
  ・Windows フォルダーに ZelvatoData という名前の「ファイル」が
    ないこと。同じ名前のファイルがあるとフォルダーを作れず、
    画像をコピーできません。そのファイルを別の場所に移すか、
    削除してください。


■ スクリーンセーバーの選び方

  Windows の画面の設定で「スクリーン セーバー」を開き、
  一覧から「Zelvato」を選んで「OK」を押します。

    Windows 10 / 11 : 設定 → 個人用設定 → ロック画面 →
                      スクリーン セーバー
    それより前の Windows : コントロール パネル → 画面 →
                      スクリーン セーバー

  設定画面の小さなプレビューには、動いているビルの静止画が表示されます。


■ アンインストール（手動）

  インストーラーには削除の機能がありません。
  次の 2 つを Windows フォルダー（通常は C:\\Windows）から
  手動で削除してください（管理者の権限が必要です）。

    Zelvato.scr
    ZelvatoData フォルダー（中の画像 11 ファイルごと）

  Zelvato をスクリーンセーバーに設定していた場合は、
  先に画面の設定で別のスクリーンセーバーに切り替えてください。


■ 画像の差し替え

  Windows フォルダーの ZelvatoData の中の画像は、同じファイル名の
  自分の画像に置き換えることができます。

  ・tenbo0.jpg ～ tenbo5.jpg : JPEG 画像。大きさは自由です
    （画面全体に引き伸ばして表示されます）。
  ・Hito0.bmp ～ Hito4.bmp : Windows ビットマップ。
    左下隅の 1 ドットの色が透明色になります。背景をその 1 色で塗り、
    人物には同じ色を使わないでください。
    縦横の比率は 横 45 : 縦 50（例: 90 × 100 ドット）がきれいに表示されます。


■ ライセンス

  Zelvato は MIT ライセンスで配布されるフリーソフトウェアです。
  プログラムも画像もすべて Zelvato の開発者が作成したものです。
  無保証です。ライセンスの原文は次のとおりです。

""" + "\n".join("  " + line if line else "" for line in LICENSE_EN.splitlines()) + "\n"


def readme_bytes():
    return b"\xef\xbb\xbf" + TEXT.replace("\n", "\r\n").encode("utf-8")
