-- The configuration database. Prices are in coins; a row's `value` is what
-- reaching its level costs (the first grade of every line is the shop as it opens).

CREATE TABLE Improvement (id INTEGER PRIMARY KEY, type INTEGER, level INTEGER, interiorType INTEGER,
                          name TEXT, value INTEGER);
INSERT INTO Improvement VALUES
    (1, 1, 1, 1, 'shelf_1', 0),
    (2, 1, 2, 2, 'plant_1', 0),
    (3, 1, 3, 3, 'counter_1', 0),
    (4, 1, 4, 4, 'ceiling_lamp_1', 0),
    (5, 1, 5, 5, 'seat_1', 0),
    (6, 1, 6, 1, 'shelf_2', 40),
    (7, 1, 7, 2, 'plant_2', 55),
    (8, 1, 8, 3, 'counter_2', 70),
    (9, 1, 9, 4, 'ceiling_lamp_2', 85),
    (10, 1, 10, 5, 'seat_2', 100),
    (11, 1, 11, 1, 'shelf_3', 115),
    (12, 1, 12, 2, 'plant_3', 130),
    (13, 1, 13, 3, 'counter_3', 145),
    (14, 1, 14, 4, 'ceiling_lamp_3', 160),
    (15, 1, 15, 5, 'seat_3', 175),
    (16, 2, 1, 6, 'wall_1', 0),
    (17, 2, 2, 6, 'wall_2', 120),
    (18, 2, 3, 6, 'wall_3', 260),
    (19, 3, 1, 7, 'floor_1', 0),
    (20, 3, 2, 7, 'floor_2', 100),
    (21, 3, 3, 7, 'floor_3', 220);

-- The book levels in play order: who orders the book, what finishing it pays,
-- the theme's text key and icon, and the guides the page offers.
CREATE TABLE level (id INTEGER PRIMARY KEY, customer INTEGER, reward INTEGER, themeName TEXT,
                    themeIcon TEXT, templateDirectory TEXT, template TEXT);
INSERT INTO level VALUES
    (1, 1, 60, 'theme_garden', 'icon_flower', 'Textures', 'title_myday_a|flower_rose|butterfly|flower_daisy'),
    (2, 2, 70, 'theme_letters', 'icon_text', 'Textures', 'title_hello_a|envelope|seal_letter'),
    (3, 3, 80, 'theme_picnic', 'icon_sticker', 'Textures', 'title_sweet_a|strawberry|teacup|seal_leaf'),
    (4, 1, 90, 'theme_sea', 'icon_tape', 'Textures', 'sun|cloud|bird'),
    (5, 2, 100, 'theme_birthday', 'icon_seal', 'Textures', 'title_sweet_a|heart|star|seal_heart'),
    (6, 3, 110, 'theme_travel', 'icon_printer', 'Textures', 'title_memories_a|house|rainbow|envelope'),
    (7, 1, 120, 'theme_autumn', 'icon_flower', 'Textures', 'leaf|mushroom|flower_fern|seal_leaf'),
    (8, 2, 140, 'theme_night', 'icon_sticker', 'Textures', 'moon|star|seal_star');

-- The customers who come into the shop, by the templates of group "Character".
CREATE TABLE customer (id INTEGER PRIMARY KEY, name TEXT, flow INTEGER);
INSERT INTO customer VALUES (1, 'customer_01', 0), (2, 'customer_02', 11), (3, 'customer_03', 0);

-- The first level at which the player chooses each of these.
CREATE TABLE unlock (id INTEGER PRIMARY KEY, choice TEXT, level INTEGER);
INSERT INTO unlock VALUES (1, 'paper', 2), (2, 'knife', 3), (3, 'hole', 4), (4, 'cover', 5);
