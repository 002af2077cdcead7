SELECT userid, logout FROM LOGOUTINFO
WHERE useridkey = COALESCE(?, useridkey) AND logout >= ? AND logout < ?
ORDER BY logout
