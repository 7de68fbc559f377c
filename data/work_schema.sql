-- Work database ZemkoWork2K.db: the scratch tables behind the screens' grids, drop-downs and
-- lists, the hint texts and the field list of the schema upgrade.
-- Declared types as in the main database. The screens read the grid tables in rowid order (the
-- order in which rows were added) unless they sort; booleans are never Null.

-- The 99 lines of the order being edited, and the scratch copy used to renumber them.
CREATE TABLE w明細 (
    行番号 INTEGER,
    品名 TEXT,
    数量 DOUBLE,
    単位 TEXT,
    単価 CURRENCY,
    金額 CURRENCY,
    備考 TEXT,
    済 BOOLEAN NOT NULL DEFAULT 0,
    非課税 BOOLEAN NOT NULL DEFAULT 0,
    ふりがな TEXT,
    商品区分 TEXT,
    小計 BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE w明細ソート (
    行番号 INTEGER,
    品名 TEXT,
    数量 DOUBLE,
    単位 TEXT,
    単価 CURRENCY,
    金額 CURRENCY,
    備考 TEXT,
    済 BOOLEAN NOT NULL DEFAULT 0,
    非課税 BOOLEAN NOT NULL DEFAULT 0,
    ふりがな TEXT,
    商品区分 TEXT,
    小計 BOOLEAN NOT NULL DEFAULT 0
);

-- Drop-down lists.
CREATE TABLE w商品参照 (
    品名 TEXT,
    単位 TEXT,
    単価 CURRENCY,
    非課税 BOOLEAN NOT NULL DEFAULT 0,
    ふりがな TEXT
);

CREATE TABLE w単位参照 (
    sname TEXT
);

CREATE TABLE w備考参照 (
    sname TEXT
);

CREATE TABLE w商品区分参照 (
    sname TEXT
);

-- Result of the order-history search.
CREATE TABLE w履歴リスト (
    チェック BOOLEAN NOT NULL DEFAULT 0,
    伝票番号 INTEGER,
    表示伝票番号 INTEGER,
    日付 DATETIME,
    表示日付 DATETIME,
    仕入先名 TEXT,
    表示仕入先名 TEXT,
    品名 TEXT,
    済 BOOLEAN NOT NULL DEFAULT 0
);

-- Master screens' lists.
CREATE TABLE w仕入先マスタ (
    チェック BOOLEAN NOT NULL DEFAULT 0,
    仕入先名 TEXT,
    仕入先情報 TEXT,
    ふりがな TEXT,
    敬称 TEXT
);

CREATE TABLE w商品マスタ (
    チェック BOOLEAN NOT NULL DEFAULT 0,
    品名 TEXT,
    単位 TEXT,
    単価 CURRENCY,
    非課税 BOOLEAN NOT NULL DEFAULT 0,
    ふりがな TEXT,
    商品区分 TEXT
);

-- 行番号 is numbered by the database as rows are added and keeps their order.
CREATE TABLE wコードマスタ (
    行番号 INTEGER PRIMARY KEY AUTOINCREMENT,
    チェック BOOLEAN NOT NULL DEFAULT 0,
    code TEXT,
    sname TEXT
);

CREATE TABLE wコードマスタソート (
    行番号 INTEGER PRIMARY KEY AUTOINCREMENT,
    チェック BOOLEAN NOT NULL DEFAULT 0,
    code TEXT,
    sname TEXT
);

-- Hint texts, one row per (FormName, CtlName).
CREATE TABLE YoltHint (
    FormName TEXT,
    CtlName TEXT,
    FormTitle TEXT,
    Contents TEXT
);

-- The fields of the main tables that the schema upgrade guarantees, and its scratch list.
CREATE TABLE テーブル更新情報 (
    テーブル名 TEXT,
    フィールド名 TEXT,
    型 TEXT,
    長さ INTEGER,
    存在 BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE 更新テーブル名 (
    テーブル名 TEXT
);
