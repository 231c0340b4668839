-- The configuration database: what the JSON tables have no field for.

-- How each customer of the customer table walks into the shop: the flow of
-- the customer cutscene (11 comes in sad and stands sad; 0 the plain way).
CREATE TABLE customer_flow (id INTEGER PRIMARY KEY, flow INTEGER);
INSERT INTO customer_flow VALUES (1, 0), (2, 11), (3, 0);

-- The first level at which the player chooses each of these.
CREATE TABLE unlock (id INTEGER PRIMARY KEY, choice TEXT, level INTEGER);
INSERT INTO unlock VALUES (1, 'paper', 2), (2, 'knife', 3), (3, 'hole', 4), (4, 'cover', 5);

-- What the level's panels offer, in the order of the ids: the stickers of the
-- tray (by picture name) and the papers of the picker (by material name; a
-- colourable paper takes the colour the player picks).
CREATE TABLE sticker (id INTEGER PRIMARY KEY, name TEXT);
INSERT INTO sticker VALUES (1, 'cat'), (2, 'bird'), (3, 'butterfly'), (4, 'cloud'), (5, 'daisy'),
    (6, 'envelope'), (7, 'heart'), (8, 'house'), (9, 'leaf'), (10, 'moon'), (11, 'mushroom'),
    (12, 'rainbow'), (13, 'star'), (14, 'strawberry'), (15, 'sun'), (16, 'teacup');
CREATE TABLE paper (id INTEGER PRIMARY KEY, material TEXT, colourable INTEGER);
INSERT INTO paper VALUES (1, 'paper_cream', 1), (2, 'paper_grid', 0), (3, 'paper_lined', 0),
    (4, 'paper_kraft', 1), (5, 'paper_floral', 0);
