/*
  The shop's tables and the version record.
  Types: DATE for days, DOUBLE PRECISION for quantities and money, VARCHAR(n) for texts,
  BLOB SUB_TYPE TEXT for notes, CHAR(1) for one-letter codes. NOT NULL stands on keys and on
  the columns the program requires before it posts a row. Keys named ...ID are given by the
  server (generators and triggers in 030_keys.sql), CLIENT.ID by the program.
*/

/* Settings of the shop: the program works with the first row. */
CREATE TABLE CONFIG (
  MEASURE        INTEGER,
  OPERATION      INTEGER,
  QOPINCOME      INTEGER,
  QOPRETURN      INTEGER,
  QOPSALE        INTEGER,
  DEPART         INTEGER,
  OWNER          VARCHAR(80),
  INTEREST       INTEGER,
  PURPOSE        VARCHAR(80),
  AMOUNTREPTODAY CHAR(1) NOT NULL,
  CODEDELIM      CHAR(1) NOT NULL,
  USEGOODCODE    CHAR(1) NOT NULL,
  NUMCALCMETHOD  CHAR(1),
  DISCOUNT       INTEGER,
  ROUND          SMALLINT NOT NULL
);

/* Kinds of movement: TYPE '1' brings goods in, '0' takes them out (DECREASE 'S' sale,
   'R' return to the consignor, none for a write-off). */
CREATE TABLE OPERATION (
  OPID     INTEGER NOT NULL,
  NAME     VARCHAR(80) NOT NULL,
  TYPE     CHAR(1) NOT NULL,
  DECREASE CHAR(1),
  CONSTRAINT PK_OPERATION PRIMARY KEY (OPID)
);

CREATE TABLE DEPART (
  DEPID INTEGER NOT NULL,
  NAME  VARCHAR(80) NOT NULL,
  CONSTRAINT PK_DEPART PRIMARY KEY (DEPID)
);

CREATE TABLE MEASURE (
  MEAID INTEGER NOT NULL,
  NAME  VARCHAR(10) NOT NULL,
  CONSTRAINT PK_MEASURE PRIMARY KEY (MEAID)
);

CREATE TABLE PRODUCER (
  PRODUCERID INTEGER NOT NULL,
  NAME       VARCHAR(80) NOT NULL,
  CONSTRAINT PK_PRODUCER PRIMARY KEY (PRODUCERID)
);

/* Consignors. TYPE '1' a private person, '0' a legal entity. */
CREATE TABLE CLIENT (
  ID          INTEGER NOT NULL,
  NAME        VARCHAR(80) NOT NULL,
  TYPE        CHAR(1) NOT NULL,
  ADDRESS     VARCHAR(80),
  DOCSERIA    VARCHAR(10),
  DOCNUMBER   INTEGER,
  DOCPLACE    VARCHAR(80),
  DOCDATE     DATE,
  BANKACCOUNT VARCHAR(120),
  DESCRIPT    BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_CLIENT PRIMARY KEY (ID)
);

/* Receipts (private persons) and invoices (legal entities) under which goods come in. */
CREATE TABLE INVOICE (
  INVID     INTEGER NOT NULL,
  INVNUMBER INTEGER NOT NULL,
  INVDATE   DATE,
  CLIENT    INTEGER NOT NULL,
  PURPOSE   VARCHAR(80),
  CONSTRAINT PK_INVOICE PRIMARY KEY (INVID)
);

/* Goods handed in. NUMININV is the line number within the receipt, given by the server. */
CREATE TABLE GOOD (
  GOODID       INTEGER NOT NULL,
  CLIENTNUMBER INTEGER NOT NULL,
  CLIENT       INTEGER NOT NULL,
  NUMININV     INTEGER,
  INVOICE      INTEGER NOT NULL,
  NAME         VARCHAR(80) NOT NULL,
  MEASURE      INTEGER NOT NULL,
  INTEREST     INTEGER NOT NULL,
  CODE         VARCHAR(20) NOT NULL,
  ARTICLE      VARCHAR(20),
  PRODUCER     INTEGER,
  CONSTRAINT PK_GOOD PRIMARY KEY (GOODID)
);

/* The movement journal. AMOUNT is stored positive for receipts and negative for removals
   (the server gives it its sign); PAYDATE and PAYSUM record the payout of a sale. */
CREATE TABLE MOVING (
  MOVID     INTEGER NOT NULL,
  OPERATION INTEGER NOT NULL,
  OPDATE    DATE NOT NULL,
  GOOD      INTEGER NOT NULL,
  DEPART    INTEGER NOT NULL,
  AMOUNT    DOUBLE PRECISION NOT NULL,
  PRICE     DOUBLE PRECISION NOT NULL,
  PAYDATE   DATE,
  PAYSUM    DOUBLE PRECISION,
  CONSTRAINT PK_MOVING PRIMARY KEY (MOVID)
);

/* The current stock of every good in every department where it is not zero (the sum of all
   its movements there, whatever their date), kept by the triggers of MOVING. The reports of
   the whole shop read it instead of summing two million movements: the stock on a past day is
   this minus the movements after that day. */
CREATE TABLE STOCK (
  GOOD   INTEGER NOT NULL,
  DEPART INTEGER NOT NULL,
  AMOUNT DOUBLE PRECISION NOT NULL,
  CONSTRAINT PK_STOCK PRIMARY KEY (GOOD, DEPART)
);

/* The latest price of every good that has price rows: the day of its latest row and the price
   that holds from that day on (what GOODPRICE gives for that day and any later one), kept by
   the triggers of PRICE. The stock list of the whole shop reads it instead of searching the
   price history of every good in stock. */
CREATE TABLE LASTPRICE (
  GOOD    INTEGER NOT NULL,
  SETDATE DATE NOT NULL,
  PRICE   DOUBLE PRECISION NOT NULL,
  CONSTRAINT PK_LASTPRICE PRIMARY KEY (GOOD)
);

/* Price history. FIRSTPRICE '1' marks the price a good came in with (written by the server),
   '0' a repricing. PRICEID orders rows entered for the same good and day: of two rows of one
   day the later-entered one holds. */
CREATE TABLE PRICE (
  GOOD       INTEGER NOT NULL,
  SETDATE    DATE NOT NULL,
  PRICE      DOUBLE PRECISION,
  FIRSTPRICE CHAR(1) NOT NULL,
  PRICEID    INTEGER NOT NULL,
  CONSTRAINT PK_PRICE PRIMARY KEY (PRICEID)
);

/* Text styles (fonts) of price labels. */
CREATE TABLE TEXTSTYLE (
  FONTID      INTEGER NOT NULL,
  NAME        VARCHAR(80) NOT NULL,
  COLOR       INTEGER NOT NULL,
  NAMEFONT    VARCHAR(80) NOT NULL,
  CHARSET     SMALLINT NOT NULL,
  SIZEFONT    SMALLINT NOT NULL,
  ISBOLD      CHAR(1) NOT NULL,
  ISITALIC    CHAR(1) NOT NULL,
  ISUNDERLINE CHAR(1) NOT NULL,
  ISSTRIKEOUT CHAR(1) NOT NULL,
  ALIGNMENT   CHAR(1),
  CONSTRAINT PK_TEXTSTYLE PRIMARY KEY (FONTID)
);

/* Layouts of price labels; sizes in millimetres. */
CREATE TABLE BARSTYLE (
  BARID        INTEGER NOT NULL,
  NAME         VARCHAR(80) NOT NULL,
  ORIENTATION  CHAR(1),
  STRING1      VARCHAR(80),
  FONT1        INTEGER NOT NULL,
  STRING2      VARCHAR(80),
  FONT2        INTEGER NOT NULL,
  LEFTMARGIN   SMALLINT NOT NULL,
  TOPMARGIN    SMALLINT NOT NULL,
  RIGHTMARGIN  SMALLINT NOT NULL,
  BOTTOMMARGIN SMALLINT NOT NULL,
  NUMCOLS      SMALLINT NOT NULL,
  HEIGHT       SMALLINT NOT NULL,
  COLSPACE     SMALLINT NOT NULL,
  ROWSPACE     SMALLINT NOT NULL,
  BARTYPE      SMALLINT NOT NULL,
  BARWIDTHCOEF SMALLINT NOT NULL,
  BARHEIGHT    SMALLINT NOT NULL,
  BARCOLOR     INTEGER NOT NULL,
  SHOWCODE     CHAR(1) NOT NULL,
  CODEFONT     INTEGER NOT NULL,
  CONSTRAINT PK_BARSTYLE PRIMARY KEY (BARID)
);

/* What kind of database this is and its structure version; one row. */
CREATE TABLE R_VERSION (
  DBCODE  VARCHAR(20) NOT NULL,
  VERSION VARCHAR(20) NOT NULL,
  COUNTER INTEGER DEFAULT 0 NOT NULL
);
