CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, qty INTEGER, amount REAL, paid INTEGER);
INSERT INTO orders VALUES (1, 'Ann Archer', 2, 19.9, 1);
INSERT INTO orders VALUES (2, 'Bob O''Brien', 1, 5.5, 0);
INSERT INTO orders VALUES (3, 'Cy Young', 7, 98.3, 1);
