-- The visibilities of the item levels, as a level script gives them: a table
-- by object id, with every other object half seen.
ItemVisibility = {
    thing01 = 0.05, thing02 = 0.1, thing03 = 0.15,
    thing12 = 1.2, thing13 = 1.4, thing14 = 1.6,
    shell1 = 0.9, shell2 = 0.3, shell3 = 0.6,
}

function GetVisibilityOfObject(objectId)
    return ItemVisibility[objectId] or 0.5
end

function GetVisibilityMin()
    return 0.2
end

function GetVisibilityMax()
    return 1
end
