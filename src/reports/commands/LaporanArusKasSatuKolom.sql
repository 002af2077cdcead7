SELECT n.tanggal, n.bunga, n.deviden, n.sewa, n.pelepasaninvestasi, n.penanamaninvestasi,
       n.bebaninvestasi, n.aruskasinvestasi, n.bebanoperasional, n.pelepasandoc, n.penanamandoc,
       n.penjualanaktivaoperasional, n.pembelianaktivaoperasional, n.pendapatanlainlain,
       n.pembayaranpph, n.aruskasoperasional, n.iurannormal, n.iurantambahan, n.manfaatpensiun,
       n.penerimaandari, n.pembayaranke, n.aruskaspendanaan, n.kenaikankasbersih, n.kasawalperiode,
       n.kasakhirperiode, n.pendapataninvestasilain, n.penjualanaktivalain, n.pembelianaktivalain,
       n.bebanlaindiluarinvestasi, n.iurannormalpemberikerja, n.iurannormalpeserta, n.bungaiuran
FROM LAPORANARUSKAS n
