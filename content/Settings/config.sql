-- The configuration database: what the JSON tables have no field for.

-- How each customer of the customer table walks into the shop: the flow of
-- the customer cutscene (11 comes in sad and stands sad; 0 the plain way).
CREATE TABLE customer_flow (id INTEGER PRIMARY KEY, flow INTEGER);
INSERT INTO customer_flow VALUES (1, 0), (2, 11), (3, 0);

-- The first level at which the player chooses each of these.
CREATE TABLE unlock (id INTEGER PRIMARY KEY, choice TEXT, level INTEGER);
INSERT INTO unlock VALUES (1, 'paper', 2), (2, 'knife', 3), (3, 'hole', 4), (4, 'cover', 5);
