SELECT n.tanggal, n.depositoberjangka, n.sertifikatdeposito, n.sahambursaefek, n.obligasi, n.pengakuanhutang,
       n.pasaruang, n.penyertaanlangsung, n.tanahdanbangunan, n.reksadana, n.akumulasipenyusutanbangunan,
       n.jumlahinvestasi, n.selisihinvestasi, n.kasdanbank, n.depositooncall, n.sertifikatbi,
       n.piutangiurannormal, n.piutangiurantambahan, n.piutanginvestasi, n.bebandibayardimuka,
       n.piutanglainlain, n.aktivadiluarinvestasi, n.peralatankantor, n.peralatankomputer,
       n.aktivaoperasionallainnya, n.akumulasipenyusutan, n.jumlahaktivaoperasional,
       n.selisihkewajibanaktuaria, n.aktivalainlain, n.totalaktiva, n.kewajibanaktuaria, n.hutangpajak,
       n.hutangmanfaat, n.pendapatandimuka, n.bebanharusdibayar, n.kewajibanjangkapendek,
       n.jumlahkewajibanjangkapendek, n.totalkewajiban, n.suratberhargapemerintah, n.investasikolektif,
       n.tanah, n.bangunan, n.investasilain, n.iurannormalpemberikerja, n.iurannormalpeserta, n.bungaiuran,
       n.piutanghasilinvestasi, n.operasionaltanahdanbangunan, n.kendaraan, n.hutanginvestasi,
       n.diluarkewajibanaktuarialain, n.totaldiluarkewajibanaktuaria
FROM LAPORANNERACA n
