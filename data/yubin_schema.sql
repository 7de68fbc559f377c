-- Postal-code dictionary yubin2000.db, filled from Japan Post's KEN_ALL.CSV.
-- Readings are half-width katakana. The placeholder rows ("以下に掲載がない場合", "…の次に番地がくる
-- 場合") hold Null as town name and town reading.

-- 番号 holds digits only, so comparing it without ASCII case changes nothing; declaring it so
-- lets one index serve both the equality search and the begins-with search (LIKE ? ESCAPE '\'),
-- which SQLite can only narrow to a range on an index whose collation ignores ASCII case.
CREATE TABLE 郵便番号 (
    番号 TEXT COLLATE NOCASE,
    県かな TEXT,
    市町村かな TEXT,
    町名かな TEXT,
    県漢字 TEXT,
    市町村漢字 TEXT,
    町名漢字 TEXT
);

-- Work tables of the lookup dialog: the cities of the prefecture listed last and the towns of
-- the city listed last.
CREATE TABLE 市町村名 (
    県漢字 TEXT,
    市町村かな TEXT,
    市町村漢字 TEXT
);

CREATE TABLE 町名 (
    町名漢字 TEXT,
    町名かな TEXT
);
