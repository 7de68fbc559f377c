-- Indexes of the postal-code dictionary, made after the rows are in (which is faster than
-- keeping them up to date row by row).
-- Postal code: equal and begins-with searches.
CREATE INDEX 郵便番号_番号 ON 郵便番号 (番号);
-- Cities of a prefecture, in city-reading order.
CREATE INDEX 郵便番号_県_市町村かな ON 郵便番号 (県漢字, 市町村かな, 町名かな);
-- Towns of a city, and the rows of one town, in reading order.
CREATE INDEX 郵便番号_県_市町村 ON 郵便番号 (県漢字, 市町村漢字, 市町村かな, 町名かな);
