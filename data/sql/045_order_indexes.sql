/*
  The orders the program reads its large tables in, a page at a time: ascending to read on,
  descending to read back from the end or from a row. Each order ends with the key, which the
  program adds to make the order unique. Without them the server sorts the whole table before
  it can give the first page.
*/

CREATE INDEX IX_GOOD_ORDER ON GOOD (CLIENT, CLIENTNUMBER, GOODID);
CREATE DESCENDING INDEX IXD_GOOD_ORDER ON GOOD (CLIENT, CLIENTNUMBER, GOODID);
CREATE INDEX IX_MOVING_ORDER ON MOVING (OPDATE, MOVID);
CREATE DESCENDING INDEX IXD_MOVING_ORDER ON MOVING (OPDATE, MOVID);
CREATE INDEX IX_PRICE_ORDER ON PRICE (GOOD, SETDATE, PRICEID);
CREATE DESCENDING INDEX IXD_PRICE_ORDER ON PRICE (GOOD, SETDATE, PRICEID);
