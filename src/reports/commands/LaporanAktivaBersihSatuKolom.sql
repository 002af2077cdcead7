SELECT n.tanggal, n.depositooncall, n.depositoberjangka, n.sertifikatdeposito, n.sertifikatbi, n.saham,
       n.obligasi, n.suratberhargapasaruang, n.suratberhargapemerintah, n.penyertaansaham,
       n.suratpengakuanhutang, n.reksadana, n.penyertaanlangsung, n.investasikolektif, n.pengakuanhutang,
       n.tanah, n.bangunan, n.tanahdanbangunan, n.investasilain, n.jumlahinvestasi, n.kasdanbank,
       n.piutangiurannormal, n.iurannormalpemberikerja, n.iurannormalpeserta, n.piutangiurantambahan,
       n.bebandibayardimuka, n.piutanginvestasi, n.bungaiuran, n.piutanghasilinvestasi, n.piutanglainlain,
       n.jumlahaktivadiluar, n.tanahbangunanbuku, n.kendaraan, n.peralatankantor, n.peralatankomputer,
       n.aktivaoperasionallainnya, n.jumlahaktivaoperasional, n.aktivalainlain, n.aktivatersedia,
       n.hutangpajak, n.hutangmanfaat, n.hutanginvestasi, n.pendapatandimuka, n.bebanharusdibayar,
       n.kewajibandiluaraktuaria, n.kewajibanjangkapendek, n.diluarkewajibanaktuarialain,
       n.jumlahkewajibanjangkapendek, n.aktivabersih
FROM LAPORANAKTIVABERSIH n
