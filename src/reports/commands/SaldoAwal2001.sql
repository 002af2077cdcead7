SELECT nomorurut, nomorakun, namaakun, saldodebet, saldokredit FROM SALDOAWAL2001 ORDER BY nomorakun
