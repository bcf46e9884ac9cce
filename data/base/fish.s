-- Every fish of the tank takes these lines in turn and comes back to the
-- first after the last. Durations are seconds: a..b is a random time
-- between a and b. A fish that finds no plant to hide by, or nothing to
-- study, swims on instead.
swim 20..30
around 4..5
swim 10..20
study 10..15
school
swim 15..25
hide 6..9
swim 10..15
around 4..6
