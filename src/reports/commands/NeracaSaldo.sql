SELECT nomorurut, nomorakun, namaakun, standarsaldo, saldodebet, saldokredit FROM NERACASALDO ORDER BY nomorakun
