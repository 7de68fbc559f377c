-- Main database ZemkoData2K.db: orders, masters, settings, print layouts, prefectures.
--
-- Declared types: TEXT(n) is a text field of n characters, plain TEXT a multi-line (memo) text,
-- INTEGER a whole number, DOUBLE a number with a fraction, CURRENCY an exact amount in
-- ten-thousandths, DATETIME a date with an optional time, BOOLEAN 0 or 1.
-- Only booleans carry defaults: every other column reads Null until it is written. The amounts of
-- 発注書ヘッダ in particular have none, so an amount left empty on an order reads back Null.
-- Keys are indexed but not unique: rows are found by them, duplicates are never refused.

CREATE TABLE 発注書ヘッダ (
    伝票番号 INTEGER,
    日付 DATETIME,
    仕入先名 TEXT(255),
    仕入先情報 TEXT,
    敬称 TEXT(255),
    件名 TEXT(255),
    メモ TEXT,
    税抜計 CURRENCY,
    消費税 CURRENCY,
    合計 CURRENCY,
    発注金額 CURRENCY,
    済 BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX 発注書ヘッダ_伝票番号 ON 発注書ヘッダ (伝票番号);

CREATE TABLE 発注書 (
    伝票番号 INTEGER,
    日付 DATETIME,
    仕入先名 TEXT(255),
    行番号 INTEGER,
    伝票区分 INTEGER,
    品名 TEXT(50),
    数量 DOUBLE,
    単位 TEXT(255),
    単価 CURRENCY,
    金額 CURRENCY,
    備考 TEXT(255),
    済 BOOLEAN NOT NULL DEFAULT 0,
    非課税 BOOLEAN NOT NULL DEFAULT 0,
    ふりがな TEXT(255),
    小計 BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX 発注書_伝票 ON 発注書 (伝票番号, 伝票区分, 行番号);
-- The history's search by supplier and date range. The supplier is matched without regard to
-- ASCII letter case, so the index compares it that way too. The program adds it at start-up to a
-- database made before it existed.
CREATE INDEX 発注書_仕入先名_日付 ON 発注書 (仕入先名 COLLATE NOCASE, 日付);

CREATE TABLE 仕入先マスタ (
    仕入先名 TEXT(255),
    仕入先情報 TEXT,
    ふりがな TEXT(255),
    敬称 TEXT(255),
    電話番号 TEXT(255)
);
CREATE INDEX 仕入先マスタ_仕入先名 ON 仕入先マスタ (仕入先名);
-- A supplier is found by its name without regard to ASCII letter case (the store, the look-ups).
CREATE INDEX 仕入先マスタ_仕入先名_nocase ON 仕入先マスタ (仕入先名 COLLATE NOCASE);

CREATE TABLE 商品マスタ (
    品名 TEXT(50),
    単位 TEXT(255),
    単価 CURRENCY,
    非課税 BOOLEAN NOT NULL DEFAULT 0,
    ふりがな TEXT(255),
    商品区分 TEXT(255)
);
CREATE INDEX 商品マスタ_品名 ON 商品マスタ (品名);
-- A product is found by its name without regard to ASCII letter case (the store, the look-ups).
CREATE INDEX 商品マスタ_品名_nocase ON 商品マスタ (品名 COLLATE NOCASE);

CREATE TABLE コードマスタ (
    kcode TEXT(10),
    code TEXT(2),
    sname TEXT(255)
);
CREATE INDEX コードマスタ_kcode_code ON コードマスタ (kcode, code);

CREATE TABLE 都道府県 (
    都道府県 TEXT(10),
    かな TEXT(20),
    都道府県コード TEXT(2)
);

-- The settings row. Every column but the boolean reads Null until it is written, so that the
-- settings loader can tell an unset value from a stored one and apply its default.
CREATE TABLE 自社情報 (
    自社名 TEXT(255),
    自社情報 TEXT,
    年号 TEXT(10),
    税端数 TEXT(10),
    税区分 TEXT(10),
    商品表示順 TEXT(10),
    仕入先情報表示順 TEXT(10),
    印刷用紙 TEXT(30),
    小数 TEXT(10),
    行端数 TEXT(10),
    仕入先リンクアプリ TEXT(255),
    仕入先リンクパス TEXT(255),
    商品リンクアプリ TEXT(255),
    商品リンクパス TEXT(255),
    自社名画面サイズ INTEGER,
    自社名画面フォント TEXT(255),
    自社名画面文字色 INTEGER,
    自社情報画面サイズ INTEGER,
    自社情報画面フォント TEXT(255),
    自社情報画面文字色 INTEGER,
    最大発注書番号 INTEGER,
    Version TEXT(10),
    LastUpdate TEXT(10),
    YubinLocalEria TEXT(255),
    YubinLocalEriaSw BOOLEAN NOT NULL DEFAULT 0,
    郵便番号辞書パス TEXT(255),
    YubinDataPath TEXT(255)
);

-- One row per print layout. The booleans may be Null: the loader gives an empty 自社情報印刷 the
-- value True, which a default of 0 would hide.
CREATE TABLE 印刷情報 (
    型番 TEXT(10),
    タイトル1 TEXT(255),
    タイトル2 TEXT(255),
    タイトル3 TEXT(255),
    LM INTEGER,
    TM INTEGER,
    T1 INTEGER,
    T2 INTEGER,
    T3 INTEGER,
    TM1 INTEGER,
    TM2 INTEGER,
    TM3 INTEGER,
    仕入先名フォント TEXT(255),
    仕入先名サイズ DOUBLE,
    仕入先名太字 BOOLEAN,
    仕入先情報フォント TEXT(255),
    仕入先情報サイズ DOUBLE,
    自社名フォント TEXT(255),
    自社名サイズ DOUBLE,
    自社名太字 BOOLEAN,
    自社情報フォント TEXT(255),
    自社情報サイズ DOUBLE,
    白紙罫線色 INTEGER,
    自社情報印刷 BOOLEAN
);
